#!/usr/bin/env bash
# Checks the Debian package as Debian does: lintian finds nothing to say, its dependencies hold
# the ICU library that the runner loads, and man opens both manual pages from the package's files.
#   check-package.sh PACKAGE.deb
set -euo pipefail
deb=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"

# Errors and warnings fail; any other tag (info, pedantic, overrides) is shown and fails too.
# Lintian also says on standard error that it runs as root, as CI does: only that line may stand.
status=0
lintian --fail-on error,warning "$deb" >"$work/lintian" 2>&1 || status=$?
if [ "$status" -ne 0 ] ||
    grep -vxF 'running with root privileges is not recommended!' "$work/lintian" >&2; then
    echo "lintian $deb: exit status $status, the tags above" >&2
    exit 1
fi

dpkg-deb -x "$deb" "$work/root"

# The runner loads ICU without linking it, so dpkg-shlibdeps cannot see it: the package that
# holds the library it names must be among the package's dependencies.
icu=$(grep -aoE 'libicuuc\.so\.[0-9]+' "$work/root/usr/bin/enchant-run" | head -n 1) || true
owner=$( (dpkg-query -S "/usr/lib/*/${icu:-none}" 2>/dev/null || true) | head -n 1)
owner=${owner%%: *}
owner=${owner%%:*}
depends=$(dpkg-deb -f "$deb" Depends)
if [ -z "$icu" ] || [ -z "$owner" ] || ! grep -qE "(^|, )$owner( |,|$)" <<<"$depends"; then
    echo "$deb: the runner loads ${icu:-no ICU library}, of ${owner:-no package}, which Depends" \
        "does not name: $depends" >&2
    exit 1
fi

for page in enchant-run:--decimal-separator enchant-run:"EXIT STATUS" enchant-calc:СТАРТ; do
    name=${page%%:*}
    expected=${page#*:}
    text=$(MANPAGER=cat MANWIDTH=80 LC_ALL=C.UTF-8 man -M "$work/root/usr/share/man" 1 "$name")
    if ! grep -qF -- "$expected" <<<"$text"; then
        echo "man $name: no \"$expected\" in:" >&2
        echo "$text" >&2
        exit 1
    fi
done
echo "lintian: nothing to say; Depends names $owner; man enchant-run and man enchant-calc open"
