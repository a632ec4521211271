#!/usr/bin/env bash
# Starts the accessibility bus, the window, and the exact odds dialog with F2, then reads the
# dialog over AT-SPI as a screen reader does (atspi-names.py). Run on a display of its own
# within a D-Bus session of its own:
#   with-openbox.sh dbus-run-session -- atspi-names.sh PATH-TO-enchant-calc
# Exit status 77 (skipped) where the AT-SPI bus or Python's D-Bus module is missing.
set -u
here=$(dirname "$0")
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || { echo "SKIPPED: no $launcher (Debian package at-spi2-core)"; exit 77; }
/usr/bin/python3 -c 'import dbus' 2>/dev/null ||
    { echo "SKIPPED: no D-Bus module for Python (Debian package python3-dbus)"; exit 77; }

pids=()
trap 'for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done' EXIT
"$launcher" --launch-immediately &
pids+=($!)
for _ in $(seq 50); do
    gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
        --method org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
    sleep 0.1
done
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$1" &
pids+=($!)
# The window takes F2 once it is up and active; the dialog is then read until it is there.
for _ in $(seq 100); do
    xdotool search --name '^Расчет заточки$' >/dev/null 2>&1 && break
    sleep 0.1
done
sleep 1
xdotool key F2
status=1
for _ in $(seq 20); do
    if /usr/bin/python3 "$here/atspi-names.py" >"${TMPDIR:-/tmp}/atspi-names.$$" 2>&1; then
        status=0
        break
    fi
    sleep 0.5
done
cat "${TMPDIR:-/tmp}/atspi-names.$$"
rm -f "${TMPDIR:-/tmp}/atspi-names.$$"
exit $status
