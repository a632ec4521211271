#!/usr/bin/env bash
# Runs a program on a display of its own, a virtual X server managed by openbox:
#   [XVFB_SCREEN=WxHxDEPTH] [XVFB_DPI=N] [OPENBOX_TITLE_POINTS=N] with-openbox.sh PROGRAM [ARGUMENT...]
# The screen is 1024x768x24 at Xvfb's 96 dpi unless XVFB_SCREEN and XVFB_DPI say otherwise; openbox
# writes window titles in 8 points, which gives a title bar of 20 pixels at 96 dpi, unless
# OPENBOX_TITLE_POINTS says otherwise (16 gives 32 pixels).
# Exits with the program's status, or with 77 (skipped) when no X server can start here.
set -u

readonly skipped=77
skip() {
    echo "SKIPPED: $*"
    exit "$skipped"
}

command -v Xvfb >/dev/null || skip "no X server: Xvfb is not installed (Debian package xvfb)"
command -v openbox >/dev/null || { echo "openbox is not installed (Debian package openbox)"; exit 1; }
command -v xprop >/dev/null || { echo "xprop is not installed (Debian package x11-utils)"; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# Waits up to $1 tenths of a second for the command that follows to succeed.
wait_for() {
    local tenths=$1
    shift
    for ((i = 0; i < tenths; ++i)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# -displayfd picks a free display, so tests running side by side each get their own.
Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1024x768x24}" ${XVFB_DPI:+-dpi "$XVFB_DPI"} \
    -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
xvfb=$!
if ! wait_for 200 test -s "$work/display"; then
    cat "$work/xvfb.log"
    kill -0 "$xvfb" 2>/dev/null || skip "no X server could start (Xvfb ended; its output is above)"
    skip "no X server could start within 20 seconds"
fi
export DISPLAY=":$(head -n 1 "$work/display")"

# Openbox with its stock configuration, away from the user's, with the title font asked for.
mkdir -p "$work/home"
sed "/<font place=\"\(Active\|Inactive\)Window\">/,/<\/font>/s|<size>[0-9]*</size>|<size>${OPENBOX_TITLE_POINTS:-8}</size>|" \
    /etc/xdg/openbox/rc.xml >"$work/rc.xml"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache" \
    openbox --sm-disable --config-file "$work/rc.xml" >"$work/openbox.log" 2>&1 &
pids+=($!)
wm_is_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
if ! wait_for 300 wm_is_up; then
    cat "$work/openbox.log"
    echo "openbox did not come up on $DISPLAY within 30 seconds"
    exit 1
fi
echo "openbox manages $DISPLAY"

QT_QPA_PLATFORM=xcb "$@" &
program=$!
pids+=($program)
wait "$program"
