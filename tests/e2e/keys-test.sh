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
    fail() { echo "keys-test: $*" >&2; exit 1; }
    evilwm -fn fixed -bw 0 2>/dev/null &
    wm=$!
    trap "kill $wm 2>/dev/null || true" EXIT
    sleep 0.3
    "$bin/pelloria" --data "$work/data" --statdump "$work/stats" &
    game=$!
    window=
    for _ in $(seq 100); do
        kill -0 "$game" || fail "the game ended before its window showed"
        window=$(xdotool search --onlyvisible --name "^Pelloria" | head -1) && [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || fail "no window"
    geometry() { eval "$(xdotool getwindowgeometry --shell "$window")"; }
    shot() { sleep "${2:-1}"; xwd -root -silent > "$work/$1.xwd"; }
    differ() { # before after x y w h min% max%
        "$bin/e2e-check-screenshot" --differ "$work/$1.xwd" "$work/$2.xwd" "$X" "$Y" "${@:3}"
    }
    # The pointer rests outside the field and the window: only keys play.
    xdotool mousemove 1020 760
    key() { xdotool key --window "$window" "$@"; }
    # The intro, then the game screen.
    for _ in $(seq 200); do
        geometry
        [ "$WIDTH" = 800 ] && [ "$HEIGHT" = 600 ] && break
        sleep 0.1
    done
    [ "$WIDTH" = 800 ] && [ "$HEIGHT" = 600 ] || fail "the game screen is not 800 x 600"
    sleep 1
    xdotool windowfocus "$window" 2>/dev/null || true

    # Shots until the game is lost (Master allows one miss), the celebration
    # ended by a shooting key; a lost game with a score opens the result window
    # (one without a score starts again at once).
    shot field 0.3
    for i in $(seq 100); do
        [ -s "$work/stats" ] && break
        if [ $((i % 2)) = 0 ]; then key Left Left Left Up; else key Right Right space; fi
        sleep 0.3
    done
    [ -s "$work/stats" ] || { shot stuck 0; fail "no game ended"; }
    grep -q "\"result\":\"lost\"" "$work/stats" || fail "the game did not end lost: $(cat "$work/stats")"
    shot result 1.5
    differ field result 100 100 600 400 10 100 || fail "no result window"
    key Return
    shot new-game 1.5

    # Tab goes through the screen buttons (new game, menu, options, top 10); Enter presses.
    key Tab Tab Tab Tab
    sleep 0.3
    key Return
    shot top10 1.5
    differ new-game top10 190 100 380 380 20 100 || fail "Tab and Enter did not open the top 10"
    key Escape
    shot closed 1.2
    differ top10 closed 190 100 380 380 20 100 || fail "Escape did not close the top 10"

    # Escape asks; Tab to the yes button, Enter: the program ends.
    key Escape
    shot exit 1.2
    differ closed exit 210 170 380 260 20 100 || fail "Escape did not ask"
    key Tab
    sleep 0.3
    key Return
    for _ in $(seq 50); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$game" 2>/dev/null && fail "the exit question did not end the game"
    wait "$game" || fail "the game ended with status $?"
' keys "$bin" "$work"
echo "1 passed, 0 failed"
