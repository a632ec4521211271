#!/usr/bin/env bash
# Runs a cross-built GoogleTest program under Wine, all its tests in one start:
#   gtest-under-wine.sh WINE_RUN PROGRAM.exe [ARGUMENT...]
# GoogleTest names every test it runs and every one that fails. A program that Wine could not
# start says nothing of its own, so that is said here, with what Wine wrote.
set -u
wine_run=$1
program=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$wine_run" "$program" --gtest_color=no "$@" 2>"$work/errors" | tee "$work/output"
status=${PIPESTATUS[0]}
cat "$work/errors" >&2
if [ "$status" -ne 0 ] && ! grep -q '^\[==========\] ' "$work/output"; then
    echo "Wine could not start $program (exit status $status)."
    if [ -s "$work/errors" ]; then
        echo "Wine wrote:"
        sed 's/^/    /' "$work/errors"
    else
        echo "Wine wrote nothing."
    fi
fi
exit "$status"
