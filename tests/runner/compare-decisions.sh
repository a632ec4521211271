#!/usr/bin/env bash
# The Windows runner's character decisions under Wine against the Linux one's, for every code
# point: which it takes as a decimal separator, and which an error line escapes.
#   compare-decisions.sh LINUX_SEPARATOR_DECISIONS WINE_RUN WINDOWS_SEPARATOR_DECISIONS
set -uo pipefail
linux_decisions=$1
wine_run=$2
windows_decisions=$3
if [ ! -x "$linux_decisions" ]; then
    echo "no $linux_decisions: build the Linux build's tests first"
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$linux_decisions" >"$work/linux" || { echo "the Linux program failed"; exit 1; }
"$wine_run" "$windows_decisions" | tr -d '\r' >"$work/windows" ||
    { echo "the Windows program failed"; exit 1; }
if ! diff "$work/linux" "$work/windows"; then
    echo "the Windows decisions (>) differ from the Linux ones (<)"
    exit 1
fi
echo "$(wc -l <"$work/linux") ranges of code points decided alike"
