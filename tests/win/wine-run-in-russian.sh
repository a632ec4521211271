#!/bin/sh
# Runs a program as wine-run does, for a Russian user: Wine takes the user's locale, and the
# language of its own texts (the edit controls' menus, the buttons of a box), from LC_ALL, which
# wine-run sets to C.UTF-8.
#   ENCHANT_WINE_RUN=build-windows/wine-run wine-run-in-russian.sh PROGRAM [ARGUMENT...]
script=$(sed 's/LC_ALL=[^ ;]*/LC_ALL=ru_RU.UTF-8/' "${ENCHANT_WINE_RUN:?names wine-run}") || exit 1
exec sh -c "$script" "$ENCHANT_WINE_RUN" "$@"
