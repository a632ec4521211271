#!/usr/bin/env bash
# A test program that is not there when its test runs: its test must fail, and say why in
# Wine's words.
#   unstartable-program-test.sh GTEST_UNDER_WINE WINE_RUN
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$1" "$2" "$work/removed-tests.exe" >"$work/said" 2>&1
status=$?
if [ "$status" -eq 0 ]; then
    echo "a program that is not there passed its test"
    exit 1
fi
if ! grep -q "^Wine could not start .*removed-tests.exe (exit status $status)" "$work/said" ||
    ! grep -q "^    wine: .*removed-tests.exe" "$work/said"; then
    echo "a program that is not there failed its test with:"
    cat "$work/said"
    exit 1
fi
cat "$work/said"
