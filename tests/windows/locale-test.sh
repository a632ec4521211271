#!/usr/bin/env bash
# Without --decimal-separator the Windows runner takes the separator of the user's Region
# settings, as the user changed it (here in the registry of the test prefix), even one that
# is not in the ANSI code page.
#   locale-test.sh WINE_RUN WINDOWS_RUNNER
set -euo pipefail
wine_run=$1
runner=$2
key='HKCU\Control Panel\International'
before=$("$wine_run" reg query "$key" /v sDecimal 2>/dev/null | tr -d '\r' |
    sed -n 's/.*sDecimal *REG_SZ *//p' || true)
restore() {
    if [ -n "$before" ]; then
        "$wine_run" reg add "$key" /v sDecimal /d "$before" /f >/dev/null
    else
        "$wine_run" reg delete "$key" /v sDecimal /f >/dev/null 2>&1 || true
    fi
}
trap restore EXIT

"$wine_run" reg add "$key" /v sDecimal /d "٫" /f >/dev/null
shown=$("$wine_run" "$runner" --items 3 --chance 50 --experiments 3 --seed 1)
grep -qx "+4 : 1 (33٫3333333333333%)" <<<"$shown" || {
    echo "with the separator ٫ in the Region settings the tally reads:"
    grep "^+" <<<"$shown"
    exit 1
}
echo "the tally takes the Region settings' separator"
