#!/bin/bash
# On a screen large enough for the window to open at twice the size, the
# intro and the game screen are placed from their doubled sizes, centred.
# Usage: large-screen-test.sh BIN_DIR DATA_DIR
source "$(dirname "$0")/setup.sh" "$1" "$2" BIG

xvfb-run -a -s "-screen 0 1920x1440x24" bash -c '
    set -euo pipefail
    bin="$1"; work="$2"; e2e="$3"
    fail() { echo "large-screen-test: $*" >&2; exit 1; }
    "$bin/pelloria" --data "$work/data" &
    game=$!
    trap "kill $game 2>/dev/null || true" EXIT
    source "$e2e/window.sh"
    expect() { # what width height x y
        eval "$(xdotool getwindowgeometry --shell "$window")"
        echo "$1: $WIDTH x $HEIGHT at $X,$Y"
        [ "$WIDTH $HEIGHT $X $Y" = "$2 $3 $4 $5" ] || fail "$1: expected $2 x $3 at $4,$5"
    }
    sleep 1.5
    expect intro 800 800 560 320
    sleep 7.5 # the rest of the intro
    expect "game screen" 1600 1200 160 120
' large "$bin" "$work" "$e2e"
echo "1 passed, 0 failed"
