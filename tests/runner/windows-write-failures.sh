#!/usr/bin/env bash
# The Windows runner under Wine writing where it cannot, as a script on Linux sets it up: it ends
# with status 3 and the reason Linux gives for the same failure, and keeps what a write cut
# short put out.
#   windows-write-failures.sh WINE_RUN WINDOWS_RUNNER
set -uo pipefail
wine_run=$1
runner=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
largest_log=(--items 30 --chance 100 --experiments 1000 --seed 1)
failed=0

expect() {
    local what=$1 status=$2 expected=$3
    local err
    err=$(cat "$work/err")
    if [ "$status" != 3 ] || [ "$err" != "$expected" ]; then
        echo "FAILED: $what: exit status $status, \"$err\"; expected 3, \"$expected\""
        failed=$((failed + 1))
    fi
}

# A pipe whose reader has gone, with SIGPIPE ignored: Wine's WriteFile reports it as
# ERROR_PIPE_NOT_CONNECTED, which Wine's C library read as "Invalid argument".
(
    trap '' PIPE
    "$wine_run" "$runner" "${largest_log[@]}" 2>"$work/err" | head -c 10 >/dev/null
    exit "${PIPESTATUS[0]}"
)
expect "a broken pipe" $? "enchant-run: cannot write the log: Broken pipe"

"$wine_run" "$runner" "${largest_log[@]}" >/dev/full 2>"$work/err"
expect "a full device" $? "enchant-run: cannot write the log: No space left on device"
"$wine_run" "$runner" --exact --format json >/dev/full 2>"$work/err"
expect "a full device, JSON" $? "enchant-run: cannot write the JSON document: No space left on device"

"$wine_run" "$runner" --plan >&- 2>"$work/err"
expect "a closed output" $? "enchant-run: cannot write the plan: Bad file descriptor"

# A write cut short, here by a file size limit: the C library's _write took the bytes written for
# none and its reason from the call before it ("Bad file descriptor"). What fitted stays, and the
# reason is the one Wine gives for a file grown past the limit (ERROR_GEN_FAILURE).
(
    ulimit -f 100
    trap '' XFSZ
    "$wine_run" "$runner" "${largest_log[@]}" >"$work/log" 2>"$work/err"
)
expect "a write cut short" $? "enchant-run: cannot write the log: Input/output error"
if [ "$(stat -c %s "$work/log")" != 102400 ]; then
    echo "FAILED: a write cut short kept $(stat -c %s "$work/log") bytes, not the 102400 that fitted"
    failed=$((failed + 1))
fi

[ "$failed" -eq 0 ] && echo "every write failure named as on Linux"
[ "$failed" -eq 0 ]
