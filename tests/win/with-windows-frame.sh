#!/usr/bin/env bash
# Runs a command with the frame of Windows 10 and 11 in the Wine prefix: Wine draws the frame
# itself (the window manager's decorations turned off), with the metrics those Windows have at
# 96 dpi and scale with it: a caption of 23 pixels and borders of 4 with a padding of 4, which
# AdjustWindowRectExForDpi makes 8, 31, 8 and 8 pixels around the client area; and Wine's
# Marlett (Debian's fonts-wine), whose glyphs are the caption's buttons.
#   with-windows-frame.sh WINE_RUN COMMAND [ARGUMENT...]
# The prefix's own settings are put back at the end. Run it alone (RUN_SERIAL).
set -u
wine_run=$1
shift

metrics='HKCU\Control Panel\Desktop\WindowMetrics'
x11='HKCU\Software\Wine\X11 Driver'
fonts='HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts'
marlett=/usr/share/wine/fonts/marlett.ttf
[ -f "$marlett" ] || { echo "$marlett is missing (Debian package fonts-wine)"; exit 1; }
# key|name|value
settings=("$metrics|BorderWidth|-15" "$metrics|PaddedBorderWidth|-60"
          "$metrics|CaptionHeight|-330" "$metrics|CaptionWidth|-330" "$x11|Decorated|N"
          "$fonts|Marlett (TrueType)|Z:${marlett//\//\\}")

value_of() {  # key name
    "$wine_run" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
        sed -n "s/^ *${2//[()]/.} *REG_SZ *//p"
}
before=()
for setting in "${settings[@]}"; do
    IFS='|' read -r key name value <<<"$setting"
    before+=("$(value_of "$key" "$name")")
done
restore() {
    for index in "${!settings[@]}"; do
        IFS='|' read -r key name value <<<"${settings[$index]}"
        if [ -n "${before[$index]}" ]; then
            "$wine_run" reg add "$key" /v "$name" /t REG_SZ /d "${before[$index]}" /f >/dev/null 2>&1
        else
            "$wine_run" reg delete "$key" /v "$name" /f >/dev/null 2>&1
        fi
    done
}
trap restore EXIT

for setting in "${settings[@]}"; do
    IFS='|' read -r key name value <<<"$setting"
    "$wine_run" reg add "$key" /v "$name" /t REG_SZ /d "$value" /f >/dev/null 2>&1 || {
        echo "cannot set $name in $key"
        exit 1
    }
done
"$@"
