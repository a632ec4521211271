#!/usr/bin/env bash
# Runs a Windows program under Wine on a virtual display of its own, managed by openbox, once at
# each screen scale named by WINE_DPIS (dots per inch; default 96):
#   [WINE_DPIS="96 144"] with-wine-display.sh WINE_RUN WINEPREFIX PROGRAM.exe [ARGUMENT...]
# Wine's server and desktop start afresh for each run, so that they draw on its display and take
# its scale, and end with it, so that nothing stays bound to a display that is gone. The prefix's
# scale is put back at the end; the program finds the scale it should see in ENCHANT_EXPECTED_DPI.
# Run it alone (RUN_SERIAL).
set -u
wine_run=$1
prefix=$2
shift 2
here=$(dirname "$0")

# A program of the prefix that was starting when the server was killed starts a server of its
# own, which ends a few seconds later: a test begun meanwhile would run on it, without its
# services and with no display, and fail when it ends. So the stop waits for every server.
stop_wine() {
    WINEPREFIX="$prefix" wineserver -k 2>/dev/null
    WINEPREFIX="$prefix" wineserver -w
    true
}
set_dpi() {
    "$wine_run" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
        >/dev/null 2>&1
    stop_wine
}
trap 'set_dpi 96' EXIT

for dpi in ${WINE_DPIS:-96}; do
    stop_wine
    set_dpi "$dpi"
    echo "at $dpi dpi"
    ENCHANT_EXPECTED_DPI=$dpi bash "$here/../ui/with-openbox.sh" "$wine_run" "$@" || exit $?
done
