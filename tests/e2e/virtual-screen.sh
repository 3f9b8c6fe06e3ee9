#!/bin/bash
# Shared by the real-window tests: runs a command on a virtual screen of its
# own, an Xvfb on a display number nobody else uses (the server picks it and
# tells), so that the tests can run side by side. The server must not reset
# when its last client leaves: the tests poll it with short-lived clients
# while the game starts, and a game that connects during such a reset loses
# its connection at once (about 1 start in 15 did).
# Usage: on_virtual_screen WIDTHxHEIGHTxDEPTH COMMAND...
on_virtual_screen() {
    local size=$1 told display xvfb status=0
    shift
    told=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp -noreset 3>"$told" >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do
        [ -s "$told" ] && break
        sleep 0.05
    done
    display=$(cat "$told")
    rm -f "$told"
    if [ -z "$display" ]; then
        kill "$xvfb" 2>/dev/null
        echo "no virtual screen" >&2
        return 1
    fi
    DISPLAY=:$display "$@" || status=$?
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null || true
    return "$status"
}
