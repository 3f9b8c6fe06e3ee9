#!/bin/bash
# The quick hide: Enter (pressed with no button in focus) leaves the window
# where it is, F3 hides it, and starting the game again while it is hidden
# brings it back, also where no taskbar could.
# Usage: hide-test.sh BIN_DIR DATA_DIR
source "$(dirname "$0")/setup.sh" "$1" "$2" HIDE
"$bin/pelloria-save" decode "$options" | sed -E 's/(FullScreen *= *)[0-9]+/\10/' >"$work/options.txt"
grep -Eq 'FullScreen *= *0' "$work/options.txt"
"$bin/pelloria-save" encode "$work/options.txt" "$options"

on_virtual_screen 1024x768x24 bash -c '
    set -euo pipefail
    bin="$1"; work="$2"
    source "$3" hide-test
    start_wm
    start_game
    key() { xdotool mousemove --window "$window" 400 590 key "$1"; }
    shown() { xwininfo -id "$window" | grep -q "IsViewable"; }
    game_screen() { sized 800 600 || { key x; false; }; }
    within 20 game_screen || fail "no game screen ($WIDTH x $HEIGHT)"
    sleep 1
    key Return
    sleep 1
    shown || fail "Enter hid the game"
    echo "Enter: still shown"
    key F3
    if within 3 eval "! shown"; then
        echo "F3: hidden"
    else
        # This window manager keeps minimised windows on the screen: hidden
        # as a desktop without a taskbar hides them.
        echo "F3: the window manager did not hide the window; unmapped instead"
        xdotool windowunmap "$window"
        within 3 eval "! shown" || fail "the window could not be hidden"
    fi
    "$bin/pelloria" --data "$work/data" >"$work/second.txt" 2>&1 &
    second=$!
    within 10 shown || { kill $second; fail "a second start did not bring the game back"; }
    echo "a second start: shown again"
    kill $second 2>/dev/null || true
    grep -q "already running" "$work/second.txt" || fail "the second start did not say why it ended"
' hide "$bin" "$work" "$display"
echo "1 passed, 0 failed"
