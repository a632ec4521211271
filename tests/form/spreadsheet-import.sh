#!/usr/bin/env bash
# Imports what "Копировать" copies with a real spreadsheet importer, Gnumeric's ssconvert, under
# ru_RU.UTF-8 with "," and under C with ".", and checks that every cell comes in as what it is:
# a number (percentages as their fraction) with the value copied, a level such as ="+3" as the
# text "+3", any other text as it is.
#   spreadsheet-import.sh COPIED_TEXT_PROGRAM
# Exit status 77 (skipped) where ssconvert or the ru_RU.UTF-8 locale is missing.
set -euo pipefail
program=$1
command -v ssconvert >/dev/null || { echo "ssconvert is not installed"; exit 77; }
locale -a | grep -qix 'ru_RU.utf-\?8' || { echo "the ru_RU.UTF-8 locale is missing"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

check() {  # locale separator page minimum-numbers
    local locale=$1 separator=$2 page=$3 least=$4
    local copied="$work/copied.txt" cells="$work/cells.txt" raw="$work/raw.txt"
    "$program" "$separator" "$page" >"$copied"
    LC_ALL=$locale ssconvert --import-type=Gnumeric_stf:stf_csvtab "$copied" "$work/book.gnumeric" \
        2>/dev/null
    LC_ALL=$locale ssconvert --import-type=Gnumeric_stf:stf_csvtab \
        --export-type=Gnumeric_stf:stf_assistant \
        -O 'separator="	" format=raw quoting-mode=never' "$copied" "$raw" 2>/dev/null
    # Row, column and kind of every cell the importer made: N number, S text, F formula.
    zcat -f "$work/book.gnumeric" | grep -o '<gnm:Cell [^>]*>[^<]*' |
        sed -E 's/<gnm:Cell Row="([0-9]+)" Col="([0-9]+)"( ValueType="([0-9]+)")?[^>]*>(.?).*/\1 \2 t\4 c\5/' |
        awk '{ kind = $3 == "t40" ? "N" : $3 == "t60" ? "S" : $4 == "c=" ? "F" : "?"; print $1, $2, kind }' \
            >"$cells"
    if ! LC_ALL=C awk -F'\t' -v separator="$separator" -v least="$least" \
        -v where="$locale, $page" '
        FILENAME == ARGV[1] { split($0, cell, " "); kind[cell[1] "," cell[2]] = cell[3]; next }
        FILENAME == ARGV[2] {
            sub(/\r$/, "")
            for (i = 1; i <= NF; ++i) value[FNR - 1 "," i - 1] = $i
            next
        }
        function fail(message) { print where ": row " row + 1 ", column " i + 1 ": " message; bad = 1 }
        function number(text) { gsub("[" separator "]", ".", text); return text + 0 }
        {
            row = FNR - 1
            for (i = 0; i < NF; ++i) {
                text = $(i + 1); at = row "," i; got = value[at]
                if (text == "") continue
                if (text ~ /^="[^"]*"$/) {
                    want = substr(text, 3, length(text) - 3)
                    if (kind[at] != "F" || got != want) fail("\"" text "\" came in as " kind[at] " \"" got "\"")
                } else if (text ~ ("^-?[0-9]+([" separator "][0-9]+)?%?$")) {
                    ++numbers
                    want = number(text)
                    if (text ~ /%$/) want /= 100
                    if (kind[at] != "N") fail("\"" text "\" came in as text")
                    else {
                        diff = number(got) - want; if (diff < 0) diff = -diff
                        if (diff > 1e-12 * (want < 0 ? -want : want) + 1e-300)
                            fail("\"" text "\" came in as " got)
                    }
                } else if (kind[at] != "S" || got != text) {
                    fail("\"" text "\" came in as " kind[at] " \"" got "\"")
                }
            }
        }
        END {
            if (numbers < least) { print where ": only " numbers " numbers"; bad = 1 }
            exit bad
        }' "$cells" "$raw" "$copied"; then
        failures=$((failures + 1))
    fi
}

for setting in "ru_RU.UTF-8 ," "C ."; do
    read -r locale separator <<<"$setting"
    check "$locale" "$separator" odds 47        # 12 levels by 3 percentages, 11 amounts
    check "$locale" "$separator" rare-odds 35
    check "$locale" "$separator" plan 300       # 60 choices by 5 numbers
    check "$locale" "$separator" plan-budget 360  # and the chance within the budget
done
[ "$failures" -eq 0 ] && echo "every copied cell came in as what it is"
exit $((failures > 0))
