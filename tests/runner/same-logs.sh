#!/usr/bin/env bash
# Runs two builds of the runner (say libstdc++'s and libc++'s) on the same settings and compares
# what they write, byte for byte: seeded logs, the exact odds and both JSON documents.
#   same-logs.sh RUNNER OTHER-RUNNER
set -euo pipefail
runner=$1
other=$2

# Sampling settings; the exact odds take the same without --experiments and --seed.
settings=(
    "--items 15 --chance 40 --experiments 100 --seed 1"
    "--items 30 --chance 100 --experiments 1000 --seed 2 --item-price 1000000 --scroll-price 25000 --crystals 10 --crystal-price 300"
    "--items 7 --chance 1 --experiments 50 --seed 18446744073709551615 --blessed --blessed-price 90000"
    "--items 12 --chance 70 --experiments 333 --seed 5 --keep-count 3 --decimal-separator ,"
    "--items 30 --chance 3 --experiments 20 --seed 9 --crystals 2147483647 --crystal-price 2147483647"
    "--items 4 --chance 50 --experiments 3 --seed 4 --item-price 999999999999"
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Standard output, standard error and the exit status of one run.
outcome() {
    local status=0
    "$@" >"$work/out" 2>"$work/err" || status=$?
    cat "$work/out" "$work/err"
    echo "exit status $status"
}

failed=0
compared=0
for sampling in "${settings[@]}"; do
    exact=$(sed -E 's/--(experiments|seed) [0-9]+//g' <<<"$sampling")
    for arguments in "$sampling" "$sampling --format json" "--exact $exact" \
        "--exact $exact --format json"; do
        read -ra words <<<"$arguments"
        outcome "$runner" "${words[@]}" >"$work/a"
        outcome "$other" "${words[@]}" >"$work/b"
        compared=$((compared + 1))
        if ! cmp -s "$work/a" "$work/b"; then
            echo "enchant-run $arguments: the two builds differ"
            diff "$work/a" "$work/b" | head -n 10
            failed=1
        fi
    done
done
[ "$failed" -eq 0 ] && echo "the two builds wrote the same for all $compared command lines"
exit "$failed"
