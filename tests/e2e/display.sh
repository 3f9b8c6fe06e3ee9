#!/bin/bash
# Shared by the real-window game tests inside their virtual display: a window
# manager, the game and its window, pictures of the screen and their
# comparison, and waiting for what a test expects to see instead of sleeping.
# Sourced with TEST_NAME; uses bin and work. start_game sets game and window.
test_name=$1
fail() { echo "$test_name: $*" >&2; exit 1; }

wm=
game=
# The game saves as it ends on a signal: wait for it, or the scratch folder
# is removed under it and its removal fails the test.
cleanup() {
    kill $wm $game 2>/dev/null || true
    [ -z "$game" ] || wait "$game" 2>/dev/null || true
}
trap cleanup EXIT

# Full screen needs a window manager to grant it; it must be there to manage
# the window from its start: a game that starts before the manager is ready
# maps its window unmanaged, and SDL's focus request on it then fails with an
# X error that ends the game (seen under load after a fixed 0.3 s wait).
start_wm() {
    evilwm -fn fixed -bw 0 2>/dev/null &
    wm=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return
        kill -0 "$wm" 2>/dev/null || fail "the window manager did not start"
        sleep 0.05
    done
    fail "the window manager was not ready after 5 s"
}

start_game() { # pelloria's arguments after --data
    "$bin/pelloria" --data "$work/data" "$@" &
    game=$!
    window=
    for _ in $(seq 100); do
        kill -0 "$game" || fail "the game ended before its window showed"
        window=$(xdotool search --onlyvisible --name "^Pelloria" | head -1) && [ -n "$window" ] && return
        sleep 0.1
    done
    fail "no window"
}

# The program ends by itself within 5 s, with status 0.
game_ends() {
    for _ in $(seq 50); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$game" 2>/dev/null && fail "$1"
    local status=0
    wait "$game" || status=$?
    game=
    [ "$status" = 0 ] || fail "the game ended with status $status"
}

geometry() { eval "$(xdotool getwindowgeometry --shell "$window")"; }
sized() { geometry; [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ]; }
# The window has size and place: a window manager carries out a resize and a
# move one after the other, so a window of the new size may still stand at its
# old place for a moment, and its pixels are read at X and Y.
placed() { # width height x y
    geometry
    [ "$WIDTH $HEIGHT $X $Y" = "$1 $2 $3 $4" ]
}
# The window has the size and stands at the centre of the screen, where the
# game puts its windows.
centred() { # width height
    local screen
    read -r -a screen <<<"$(xdotool getdisplaygeometry)"
    placed "$1" "$2" $(((screen[0] - $1) / 2)) $(((screen[1] - $2) / 2))
}
shot() { xwd -root -silent > "$work/$1.xwd"; }
differ() { # before after x y w h min% max%, in window pixels
    "$bin/e2e-check-screenshot" --differ "$work/$1.xwd" "$work/$2.xwd" "$X" "$Y" "${@:3}"
}

# Waits until the command holds, trying every 0.1 s for at most $1 seconds.
within() {
    local tries=$(($1 * 10)); shift
    until "$@" >/dev/null 2>&1; do
        tries=$((tries - 1)); [ "$tries" -gt 0 ] || return 1
        sleep 0.1
    done
}

# A picture of the screen that differs from picture $1 in rectangle $2..$5 by
# $6..$7 per cent, kept as picture $8.
changed() { shot "$1-now"; differ "$1" "$1-now" "${@:2:6}" && mv "$work/$1-now.xwd" "$work/$8.xwd"; }
# The rectangle $2..$5 has come to rest: two pictures 0.3 s apart are the same
# there; the later one is kept as picture $1.
rests() { shot still-a; sleep 0.3; shot "$1"; differ still-a "$1" "${@:2:4}" 0 0.5; }
# At rest and changed from picture $1: changed $1 x y w h min% max% NAME, once
# whatever moves there (a window flying in, letters falling) has stopped.
settled_change() { rests "$8" "${@:2:4}" && differ "$1" "$8" "${@:2:6}"; }
