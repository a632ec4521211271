#!/usr/bin/env bash
# The Windows runner under Wine against the Linux one: for every row of settings, seed and
# decimal separator, the same standard output byte for byte, the same standard error and the
# same exit status.
#   compare-runners.sh LINUX_RUNNER WINE_RUN WINDOWS_RUNNER
set -uo pipefail
linux_runner=$1
wine_run=$2
windows_runner=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One row per run: the arguments, split at spaces.
rows=(
    "--items 15 --chance 100 --experiments 3 --seed 1 --decimal-separator ."
    "--item-price=1000000 --scroll-price=25000 --crystals 10 --crystal-price 300 --items 30 --chance 70 --experiments 1000 --seed 18446744073709551615 --decimal-separator ,"
    "--blessed --blessed-price 50000 --scroll-price 20000 --items 7 --chance 33 --experiments 17 --seed 0 --decimal-separator ."
    "--keep-count 3 --items 12 --chance 55 --experiments 100 --seed 42 --decimal-separator ,"
    "--items 1 --chance 1 --experiments 1000 --seed 7 --decimal-separator ٫"
    "--crystals 2147483647 --crystal-price 2147483647 --items 30 --chance 20 --experiments 10 --seed 3 --decimal-separator ,"
    "--item-price 999999999999 --items 3 --experiments 2 --seed 5 --decimal-separator ."
    "--exact --items 15 --chance 40 --item-price 1000000 --scroll-price 25000 --crystals 10 --crystal-price 300 --decimal-separator ,"
    "--exact --items 30 --chance 50 --keep-count 4 --blessed --blessed-price 7 --decimal-separator ."
    "--exact --items 2 --chance 50 --item-price 1000 --scroll-price 10 --crystals 5 --crystal-price 20 --format json"
    "--items 3 --chance 50 --experiments 20 --seed 3 --format json --crystals 2147483647 --crystal-price 2147483647"
    "--exact --item-price 999999999999"
    "--items 31"
    "--decimal-separator ab"
    "--цена=٫"
    "--exact --seed 1"
    "--version"
    "--help"
)

failed=0
for row in "${rows[@]}"; do
    read -r -a arguments <<<"$row"
    "$linux_runner" "${arguments[@]}" >"$work/linux.out" 2>"$work/linux.err"
    linux_status=$?
    "$wine_run" "$windows_runner" "${arguments[@]}" >"$work/windows.out" 2>"$work/windows.err"
    windows_status=$?
    if [ "$linux_status" != "$windows_status" ] ||
        ! cmp -s "$work/linux.out" "$work/windows.out" ||
        ! cmp -s "$work/linux.err" "$work/windows.err"; then
        echo "DIFFERS: $row (exit status $linux_status on Linux, $windows_status on Windows)"
        diff <(cat "$work/linux.out" "$work/linux.err") \
            <(cat "$work/windows.out" "$work/windows.err") | head -n 20
        failed=$((failed + 1))
    fi
done
echo "$(( ${#rows[@]} - failed )) rows alike, $failed differ"
[ "$failed" -eq 0 ]
