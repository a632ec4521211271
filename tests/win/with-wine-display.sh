#!/usr/bin/env bash
# Runs a Windows program under Wine on a virtual display of its own, managed by openbox:
#   with-wine-display.sh WINE_RUN WINEPREFIX PROGRAM.exe [ARGUMENT...]
# Wine's server and desktop start afresh for it, so that they draw on this display, and end with
# it, so that nothing stays bound to a display that is gone. Run it alone (RUN_SERIAL).
set -u
wine_run=$1
prefix=$2
shift 2
here=$(dirname "$0")

stop_wine() { WINEPREFIX="$prefix" wineserver -k 2>/dev/null; true; }
stop_wine
trap stop_wine EXIT
bash "$here/../ui/with-openbox.sh" "$wine_run" "$@"
