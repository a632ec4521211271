#!/usr/bin/env bash
# Starts Wine's server of a prefix before the first test of a run and ends it after the last,
# or around one command:
#   wine-server.sh start|stop WINE_RUN PREFIX
#   wine-server.sh around WINE_RUN PREFIX COMMAND [ARGUMENT...]
# A server that a test program starts itself ends a while after its last program, and a
# program that connects as it ends, or while a second program is starting another, can fail
# before it runs; one server that stays up for the whole run leaves no such moment.
set -u
action=$1
wine_run=$2
export WINEPREFIX=$3
shift 3

stop() {
    wineserver -k 2>/dev/null
    # A program caught starting by the kill starts a server of its own: wait for every one.
    wineserver -w
}

start() {
    # One left by a run that was interrupted would be taken for ours.
    stop
    # Neither the server nor the services wineboot starts get this script's output: they would
    # hold CTest's pipe open for as long as they run.
    if ! wineserver -p </dev/null >/dev/null 2>&1; then
        echo "Wine's server for $WINEPREFIX did not start"
        exit 1
    fi
    "$wine_run" wineboot </dev/null >/dev/null 2>&1 || {
        echo "wineboot failed in $WINEPREFIX (exit status $?)"
        stop
        exit 1
    }
}

case $action in
    start)
        start
        echo "Wine's server for $WINEPREFIX is up"
        ;;
    stop)
        stop
        echo "Wine's server for $WINEPREFIX has ended"
        ;;
    around)
        start
        "$@"
        status=$?
        stop
        exit "$status"
        ;;
    *)
        echo "usage: wine-server.sh start|stop|around WINE_RUN PREFIX [COMMAND...]" >&2
        exit 2
        ;;
esac
