#!/usr/bin/env bash
# The exact odds and plans of the WebAssembly build against the Linux runner's, line by line:
# every block that exact-texts prints is headed by the runner's options that ask for it.
#   same-exact-texts.sh NODE EXACT_TEXTS_JS ENCHANT_RUN
set -euo pipefail
node=$1 program=$2 runner=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$node" --no-experimental-fetch "$program" > "$work/wasm.txt"
: > "$work/linux.txt"
blocks=0
while IFS= read -r header; do
    read -r -a options <<< "${header#\# }"
    printf '%s\n' "$header" >> "$work/linux.txt"
    "$runner" "${options[@]}" >> "$work/linux.txt"
    blocks=$((blocks + 1))
done < <(grep '^# ' "$work/wasm.txt")

if ! diff -u "$work/linux.txt" "$work/wasm.txt" > "$work/diff.txt"; then
    head -40 "$work/diff.txt"
    echo "The WebAssembly build's exact odds or plans differ from the Linux runner's in" \
        "$(grep -c '^-[^-]' "$work/diff.txt") of $(wc -l < "$work/wasm.txt") lines" >&2
    exit 1
fi
echo "$blocks blocks, $(wc -l < "$work/wasm.txt") lines alike"
