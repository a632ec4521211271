#!/usr/bin/env bash
# The installer and the zip under Wine, as a user would have them: the installer's version
# resource, the zip's files, then installed silently, installed again over itself into another
# folder, the installed runner started, uninstalled silently, and nothing of it left: neither
# files nor Start-menu links nor registry keys.
#   installer-test.sh WINE_RUN INSTALLER VERSION [WITH_WINDOW]
#   (WITH_WINDOW: yes when the installer holds the window; the zip lies beside the installer)
# Exits 77 (skipped) when the installer has not been built (scripts/build-windows --package).
set -euo pipefail
# A command that fails ends the test; it says which, and how.
trap 'echo "FAILED: line $LINENO: $BASH_COMMAND (exit status $?)"' ERR
wine_run=$1
installer=$2
version=$3
with_window=${4:-no}
[ -f "$installer" ] || { echo "no installer at $installer"; exit 77; }
zip=${installer%.exe}.zip
sources=$(cd "$(dirname "$0")/../.." && pwd)
prefix=$(sed -n 's/^export WINEPREFIX="\(.*\)"$/\1/p' "$wine_run")
name="Расчет заточки"
folder_in_windows="C:\\Program Files\\$name"
folder="$prefix/drive_c/Program Files/$name"
# Wine quotes an argument with a space, and /D takes no quotes.
other_folder_in_windows='C:\Программы\Заточка'
other_folder="$prefix/drive_c/Программы/Заточка"
menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/$name"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\EnchantCalc'
vendor_keys=('HKLM\Software\EnchantCalc' 'HKCU\Software\EnchantCalc')

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAILED: $*"
    exit 1
}

registry_has() {
    "$wine_run" reg query "$1" >/dev/null 2>&1
}

# A key is missing only where its parent can be read: a failing reg says nothing.
registry_lacks() {
    registry_has "${1%\\*}" || fail "cannot read ${1%\\*}"
    ! registry_has "$1"
}

# reg query writes in the console's code page; an exported key is UTF-16.
registry_values() {
    "$wine_run" reg export "$1" 'C:\enchant-calc-key.reg' /y >/dev/null
    iconv -f UTF-16 -t UTF-8 "$prefix/drive_c/enchant-calc-key.reg" | tr -d '\r'
    rm -f "$prefix/drive_c/enchant-calc-key.reg"
}

# The names in a folder, one a line, sorted.
names_in() {
    (cd "$1" && find . -mindepth 1 -printf '%P\n' | LC_ALL=C sort)
}

expect_names() {
    local what=$1 found=$2
    shift 2
    local expected
    expected=$(printf '%s\n' "$@" | LC_ALL=C sort)
    [ "$found" = "$expected" ] || fail "$what holds:
$found
instead of:
$expected"
}

files=(LICENSE README.txt enchant-calc.ico enchant-run.exe)
links=("$name (enchant-run).lnk" "Удалить «$name».lnk")
if [ "$with_window" = yes ]; then
    files+=(enchant-calc.exe)
    links+=("$name.lnk")
fi

# --- The version resource, which Explorer shows in the installer's properties.
wrestool -x --raw --type=16 "$installer" >"$work/version.res" 2>/dev/null ||
    fail "the installer has no version resource"
# A value of the string table: the UTF-16 key, its NUL and padding, the value.
version_string() {
    iconv -c -f UTF-16LE -t UTF-8 "$work/version.res" | tr '\0' '\n' |
        awk -v key="$1" 'found && length($0) { print; exit }
                         substr($0, length($0) - length(key) + 1) == key { found = 1 }'
}
# VS_FIXEDFILEINFO after its signature FEEF04BD: the structure's version, then the file's and
# the product's, each two little-endian words of two 16-bit parts (major.minor, patch.build).
fixed_version() {
    local bytes
    bytes=$(od -An -v -tx1 "$work/version.res" | tr -s ' \n' ' ' |
        grep -o 'bd 04 ef fe\( [0-9a-f][0-9a-f]\)\{20\}' | head -n 1 | cut -d' ' -f9-) || true
    [ -n "$bytes" ] || { echo none; return; }
    read -r -a byte <<<"$bytes"
    local first=$(($1 * 8))
    word() { echo $((16#${byte[first + $1 + 1]}${byte[first + $1]})); }
    echo "$(word 2).$(word 0).$(word 6).$(word 4)"
}
copyright=$(grep -m 1 '^Copyright ' "$sources/LICENSE")
while IFS='|' read -r key expected; do
    found=$(version_string "$key")
    [ "$found" = "$expected" ] || fail "the installer's $key is \"$found\", not \"$expected\""
done <<EOF
ProductName|$name
ProductVersion|$version
FileVersion|$version
FileDescription|Установка «$name»
CompanyName|EnchantCalc
LegalCopyright|$copyright
OriginalFilename|$(basename "$installer")
EOF
[ "$(fixed_version 0)" = "$version.0" ] ||
    fail "the installer's file version is $(fixed_version 0)"
[ "$(fixed_version 1)" = "$version.0" ] ||
    fail "the installer's product version is $(fixed_version 1)"

# --- The zip: the installed files in one folder, the licence and the README with Windows line
# ends, the README in UTF-8 with a byte-order mark.
[ -f "$zip" ] || fail "no zip beside the installer at $zip"
top=$(basename "$zip" .zip)
mkdir "$work/zip"
(cd "$work/zip" && cmake -E tar xf "$zip")
expect_names "the zip" "$(names_in "$work/zip")" "$top" "${files[@]/#/$top/}"
unpacked="$work/zip/$top"
sed 's/$/\r/' "$sources/LICENSE" | cmp -s - "$unpacked/LICENSE" ||
    fail "the zip's LICENSE is not the project's licence with Windows line ends"
[ "$(head -c 3 "$unpacked/README.txt" | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
    fail "README.txt does not start with a UTF-8 byte-order mark"
iconv -f UTF-8 -t UTF-8 "$unpacked/README.txt" >/dev/null || fail "README.txt is not UTF-8"
! grep -qv $'\r$' "$unpacked/README.txt" || fail "README.txt has lines without a Windows line end"
readme=$(tr -d '\r' <"$unpacked/README.txt")
for needed in "$name $version" enchant-calc.exe enchant-run.exe "cd /d \"$folder_in_windows\"" \
    "\$run = \"$folder_in_windows\\enchant-run.exe\"" "& \$run --help" \
    "[Console]::OutputEncoding = [Text.Encoding]::UTF8"; do
    grep -qF -- "$needed" <<<"$readme" || fail "README.txt does not say: $needed"
done
# In cmd, chcp comes before the redirected file is read.
grep -A1 -x '  chcp 65001' <<<"$readme" | grep -q '^  type ' ||
    fail "README.txt does not read the redirected file after chcp 65001"

# --- Installed: the files, the Start-menu entries and the list of installed programs.

# The uninstaller copies itself out of the folder and returns at once; its copy goes on, and
# removes the vendor's key last.
uninstall() {
    local where=$1 where_in_windows=$2
    "$wine_run" "$where_in_windows\\Uninstall.exe" /S
    for _ in $(seq 60); do
        [ ! -e "$where" ] && [ ! -e "$menu" ] && ! registry_has "$uninstall_key" &&
            ! registry_has "${vendor_keys[0]}" && return
        sleep 1
    done
}

# A test run before may have left it installed.
[ ! -f "$folder/Uninstall.exe" ] || uninstall "$folder" "$folder_in_windows"
[ ! -f "$other_folder/Uninstall.exe" ] || uninstall "$other_folder" "$other_folder_in_windows"

# Each package strips the programs anew, which stamps the time into their PE header: only that
# stamp and the header's checksum may differ.
same_file() {
    case $1 in
        *.exe)
            local header stamp checksum
            header=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
            stamp=$((header + 8)) checksum=$((header + 88))
            { cmp -l "$1" "$2" 2>&1 || true; } | awk -v stamp=$stamp -v checksum=$checksum '
                { offset = $1 - 1 }
                offset >= stamp && offset < stamp + 4 { next }
                offset >= checksum && offset < checksum + 4 { next }
                { exit 1 }' ;;
        *) cmp -s "$1" "$2" ;;
    esac
}

check_installed() {
    local where=$1 where_in_windows=$2
    expect_names "the installation folder" "$(names_in "$where")" "${files[@]}" Uninstall.exe
    for file in "${files[@]}"; do
        same_file "$where/$file" "$unpacked/$file" || fail "the installed $file is not the zip's"
    done
    expect_names "the Start-menu folder" "$(names_in "$menu")" "${links[@]}"
    # Each link's target, as its UTF-16 text holds it (the path in it beyond ASCII aside).
    local link target
    for link in "${links[@]}"; do
        case $link in
            Удалить*) target=Uninstall.exe ;;
            *enchant-run*) target="enchant-run.exe --help" ;;
            *) target=enchant-calc.exe ;;
        esac
        strings -el "$menu/$link" | grep -qF -- "$target" || fail "$link does not start $target"
    done
    local shown
    shown=$(registry_values "$uninstall_key")
    for value in "\"DisplayName\"=\"$name\"" "\"DisplayVersion\"=\"$version\"" \
        '"Publisher"="EnchantCalc"' \
        "\"UninstallString\"=\"\\\"${where_in_windows//\\/\\\\}\\\\Uninstall.exe\\\"\"" \
        "\"DisplayIcon\"=\"${where_in_windows//\\/\\\\}\\\\enchant-calc.ico\""; do
        grep -qxF -- "$value" <<<"$shown" || fail "the installed programs' list lacks $value in:
$shown"
    done
}

"$wine_run" "$installer" /S
check_installed "$folder" "$folder_in_windows"

# Installed again into another folder: the installer uninstalls the first installation,
# folder included, before it installs.
"$wine_run" "$installer" /S "/D=$other_folder_in_windows"
[ ! -e "$folder" ] || fail "the first installation is left: $(find "$folder")"
check_installed "$other_folder" "$other_folder_in_windows"

started=$("$wine_run" "$other_folder_in_windows\\enchant-run.exe" --version)
[ "$started" = "enchant-run $version" ] || fail "the installed runner says: $started"
log=$("$wine_run" "$other_folder_in_windows\\enchant-run.exe" --items 3 --experiments 1 --seed 3)
grep -q -- "-------------Финиш-------------" <<<"$log" || fail "the installed runner wrote: $log"

# --- Uninstalled.
uninstall "$other_folder" "$other_folder_in_windows"
[ ! -e "$other_folder" ] || fail "left behind: $(find "$other_folder")"
[ ! -e "$menu" ] || fail "Start-menu links left behind: $(find "$menu")"
registry_lacks "$uninstall_key" || fail "the installed programs' list still has it"
for key in "${vendor_keys[@]}"; do
    registry_lacks "$key" || fail "$key left behind"
done
rmdir "$(dirname "$other_folder")" 2>/dev/null || true
echo "installed, installed again, started and uninstalled without a trace"
