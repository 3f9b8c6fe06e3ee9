#!/bin/bash
# On a screen large enough for the window to open at twice the size, the
# intro and the game screen are placed from their doubled sizes, centred.
# Usage: large-screen-test.sh BIN_DIR DATA_DIR
source "$(dirname "$0")/setup.sh" "$1" "$2" BIG

on_virtual_screen 1920x1440x24 bash -c '
    set -euo pipefail
    bin="$1"; work="$2"
    source "$3" large-screen-test
    start_game
    within 5 placed 800 800 560 320 || fail "intro: $WIDTH x $HEIGHT at $X,$Y, expected 800 x 800 at 560,320"
    echo "intro: $WIDTH x $HEIGHT at $X,$Y"
    # A key ends the intro once the game is loaded.
    game_screen() { placed 1600 1200 160 120 || { xdotool key --window "$window" x; false; }; }
    within 20 game_screen || fail "game screen: $WIDTH x $HEIGHT at $X,$Y, expected 1600 x 1200 at 160,120"
    echo "game screen: $WIDTH x $HEIGHT at $X,$Y"
' large "$bin" "$work" "$display"
echo "1 passed, 0 failed"
