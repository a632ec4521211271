#!/usr/bin/env bash
# The Windows runner writing to a console: Wine makes one on a terminal, so the runner is
# started on a pseudo-terminal of script(1). Bytes written as they are would show in the
# console's code page; only text written as UTF-16 comes back as this Cyrillic.
#   console-test.sh WINE_RUN WINDOWS_RUNNER
set -uo pipefail
shown=$(script -qec "$1 $2 --items 3 --chance 50 --experiments 1 --seed 3; echo \"exit status \$?\"" /dev/null)
if ! grep -q -- "-------------Финиш-------------" <<<"$shown" ||
    ! grep -q "У нас остался 1 предмет заточенный на +4" <<<"$shown" ||
    ! grep -q "exit status 0" <<<"$shown"; then
    echo "the console shows:"
    cat -v <<<"$shown"
    exit 1
fi
echo "the Russian text shows on a console"
