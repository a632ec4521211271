#!/usr/bin/env bash
# The installer under Wine, as a user would have it: installed silently, the installed runner
# started, uninstalled silently, and nothing of it left: neither files nor Start-menu links nor
# the registry keys.
#   installer-test.sh WINE_RUN INSTALLER VERSION [WITH_WINDOW]
#   (WITH_WINDOW: yes when the installer holds the window)
# Exits 77 (skipped) when the installer has not been built (scripts/build-windows --package).
set -euo pipefail
wine_run=$1
installer=$2
version=$3
with_window=${4:-no}
[ -f "$installer" ] || { echo "no installer at $installer"; exit 77; }
prefix=$(sed -n 's/^export WINEPREFIX="\(.*\)"$/\1/p' "$wine_run")
folder="$prefix/drive_c/Program Files/Расчет заточки"
menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Расчет заточки"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\EnchantCalc'
settings_key='HKLM\Software\EnchantCalc\EnchantCalc'

registry_has() {
    "$wine_run" reg query "$1" >/dev/null 2>&1
}

fail() {
    echo "FAILED: $*"
    exit 1
}

# A test run before may have left it installed.
if [ -f "$folder/Uninstall.exe" ]; then
    "$wine_run" "C:\\Program Files\\Расчет заточки\\Uninstall.exe" /S || true
    sleep 5
fi

"$wine_run" "$installer" /S
[ -f "$folder/enchant-run.exe" ] || fail "enchant-run.exe is not in $folder"
if [ "$with_window" = yes ]; then
    [ -f "$folder/enchant-calc.exe" ] || fail "enchant-calc.exe is not in $folder"
    [ -f "$menu/Расчет заточки.lnk" ] || fail "no Start-menu entry for the window in $menu"
fi
[ -f "$folder/enchant-calc.ico" ] || fail "the icon is not in $folder"
[ -f "$folder/Uninstall.exe" ] || fail "no uninstaller in $folder"
ls "$menu"/*.lnk >/dev/null 2>&1 || fail "no Start-menu links in $menu"
registry_has "$uninstall_key" || fail "no entry in the list of installed programs"
# reg query writes in the console's code page; an exported key is UTF-16.
export_file="$prefix/drive_c/enchant-calc-key.reg"
"$wine_run" reg export "$uninstall_key" 'C:\enchant-calc-key.reg' /y >/dev/null
shown=$(iconv -f UTF-16 -t UTF-8 "$export_file" | tr -d '\r')
rm -f "$export_file"
grep -q '"DisplayName"="Расчет заточки"' <<<"$shown" ||
    fail "the installed programs' list shows: $shown"

started=$("$wine_run" "C:\\Program Files\\Расчет заточки\\enchant-run.exe" --version)
[ "$started" = "enchant-run $version" ] || fail "the installed runner says: $started"
log=$("$wine_run" "C:\\Program Files\\Расчет заточки\\enchant-run.exe" --items 3 --experiments 1 --seed 3)
grep -q -- "-------------Финиш-------------" <<<"$log" || fail "the installed runner wrote: $log"

# The uninstaller copies itself out of the folder and returns at once; its copy goes on.
"$wine_run" "C:\\Program Files\\Расчет заточки\\Uninstall.exe" /S
for _ in $(seq 60); do
    [ ! -e "$folder" ] && [ ! -e "$menu" ] && ! registry_has "$uninstall_key" && break
    sleep 1
done
[ ! -e "$folder" ] || fail "left behind: $(find "$folder")"
[ ! -e "$menu" ] || fail "Start-menu links left behind: $(find "$menu")"
registry_has "$uninstall_key" && fail "the installed programs' list still has it"
registry_has "$settings_key" && fail "$settings_key left behind"
echo "installed, started and uninstalled without a trace"
