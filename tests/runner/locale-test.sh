#!/usr/bin/env bash
# Without --decimal-separator the Windows runner takes the separator of the user's Region
# settings, as the user changed it (here in the registry of the test prefix), even one that
# is not in the ANSI code page.
#   locale-test.sh WINE_RUN WINDOWS_RUNNER
set -uo pipefail
wine_run=$1
runner=$2
key='HKCU\Control Panel\International'
work=$(mktemp -d)

# Runs a Windows program; a failure says which, with its status and what it wrote.
run() {
    "$wine_run" "$@" >"$work/out" 2>"$work/err"
    local status=$?
    if [ "$status" -ne 0 ]; then
        echo "FAILED: $* (exit status $status)"
        sed 's/^/    /' "$work/out" "$work/err"
        return 1
    fi
}

before=$("$wine_run" reg query "$key" /v sDecimal 2>/dev/null | tr -d '\r' |
    sed -n 's/.*sDecimal *REG_SZ *//p')
restore() {
    if [ -n "$before" ]; then
        run reg add "$key" /v sDecimal /d "$before" /f
    else
        "$wine_run" reg delete "$key" /v sDecimal /f >/dev/null 2>&1
    fi
    rm -rf "$work"
}
trap restore EXIT

run reg add "$key" /v sDecimal /d "٫" /f || exit 1
run "$runner" --items 3 --chance 50 --experiments 3 --seed 1 || exit 1
grep -qx "+4 : 1 (33٫3333333333333%)" "$work/out" || {
    echo "with the separator ٫ in the Region settings the tally reads:"
    grep "^+" "$work/out"
    exit 1
}
echo "the tally takes the Region settings' separator"
