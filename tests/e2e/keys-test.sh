#!/bin/bash
# The real game in a real window under Xvfb, played with keys alone: past the
# intro, aimed with the arrows and shot with Up and Space on "Master" until the
# game is lost, the celebration ended and the result confirmed with keys, the
# top-10 window reached with Tab and Enter and left with Escape, and the exit
# question answered with Tab and Enter. Usage: keys-test.sh BIN_DIR DATA_DIR
source "$(dirname "$0")/setup.sh" "$1" "$2" KEYS
"$bin/pelloria-save" decode "$options" |
    sed -E 's/(FullScreen *= *)[0-9]+/\10/; s/(AutoSave *= *)[0-9]+/\10/; s/(Level *= *)[0-9]+/\13/;
            s/(FastSpeed *= *)[0-9]+/\18/' > "$work/options.txt"
"$bin/pelloria-save" encode "$work/options.txt" "$options"

xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    set -euo pipefail
    bin="$1"; work="$2"
    source "$3" keys-test
    start_wm
    start_game --statdump "$work/stats"
    # The pointer rests outside the field and the window: only keys play.
    xdotool mousemove 1020 760
    key() { xdotool key --window "$window" "$@"; }
    # A key the game screen leaves alone ends the intro once the game is loaded.
    game_screen() { sized 800 600 || { key x; false; }; }
    within 20 game_screen || fail "the game screen is not 800 x 600"
    xdotool windowfocus "$window" 2>/dev/null || true
    # The dialogs area of the screen.
    at_rest() { rests "$1" 100 100 600 400; }
    within 5 at_rest field || fail "the board did not come to rest"

    # Shots until the game is lost (Master allows one miss), the celebration
    # ended by a shooting key; a lost game with a score opens the result window
    # (one without a score starts again at once).
    for i in $(seq 100); do
        [ -s "$work/stats" ] && break
        if [ $((i % 2)) = 0 ]; then key Left Left Left Up; else key Right Right space; fi
        sleep 0.3
    done
    [ -s "$work/stats" ] || { shot stuck; fail "no game ended"; }
    grep -q "\"result\":\"lost\"" "$work/stats" || fail "the game did not end lost: $(cat "$work/stats")"
    within 5 settled_change field 100 100 600 400 10 100 result || fail "no result window"
    key Return
    within 5 settled_change result 100 100 600 400 10 100 new-game || fail "Enter did not close the result"

    # Tab goes through the screen buttons (new game, menu, options, top 10); Enter presses.
    key Tab Tab Tab Tab
    sleep 0.3
    key Return
    within 5 settled_change new-game 190 100 380 380 20 100 top10 ||
        fail "Tab and Enter did not open the top 10"
    key Escape
    within 5 settled_change top10 190 100 380 380 20 100 closed || fail "Escape did not close the top 10"

    # Escape asks; Tab to the yes button, Enter: the program ends.
    key Escape
    within 5 settled_change closed 210 170 380 260 20 100 exit || fail "Escape did not ask"
    key Tab
    sleep 0.3
    key Return
    game_ends "the exit question did not end the game"
' keys "$bin" "$work" "$display"
echo "1 passed, 0 failed"
