#!/usr/bin/env bash
# Runs a command after making Wine's own Tahoma (Debian's fonts-wine) the prefix's Tahoma, as
# every Windows has it; without it Wine lays the window out in another font.
#   with-wine-tahoma.sh WINE-RUN COMMAND [ARGUMENT...]
set -eu
# A command that fails ends the test; it says which, and how.
trap 'echo "FAILED: line $LINENO: $BASH_COMMAND (exit status $?)"' ERR
wine_run=$1
shift
fonts='HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts'
for face in "Tahoma:tahoma" "Tahoma Bold:tahomabd"; do
    file=/usr/share/wine/fonts/${face#*:}.ttf
    [ -f "$file" ] || { echo "$file is missing (Debian package fonts-wine)"; exit 1; }
    "$wine_run" reg add "$fonts" /v "${face%%:*} (TrueType)" /d "Z:${file//\//\\}" /f \
        </dev/null >/dev/null 2>&1
done
exec "$@"
