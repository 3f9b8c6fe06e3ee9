#!/bin/bash
# The real game in a real window under Xvfb, played with one input alone:
# the keyboard (xdotool keys), or a gamepad (the game's test pad, driven
# through PELLORIA_VIRTUAL_PAD with the stick, the pad and its buttons). The
# intro is ended by a shot; the player aims left and right and shoots on
# "Master" until the game is lost, ends the celebration and confirms the
# result, goes through the screen's buttons to the options (where it turns
# the music up and cancels) and to the top 10 and back, and answers the exit
# question. Usage: one-input-test.sh BIN_DIR DATA_DIR keys|pad
input=$3
case "$input" in keys | pad) ;; *) echo "one-input-test: keys or pad, not '$input'" >&2; exit 2 ;; esac
source "$(dirname "$0")/setup.sh" "$1" "$2" "${input^^}"
"$bin/pelloria-save" decode "$options" |
    sed -E 's/(FullScreen *= *)[0-9]+/\10/; s/(AutoSave *= *)[0-9]+/\10/; s/(Level *= *)[0-9]+/\13/;
            s/(FastSpeed *= *)[0-9]+/\18/' > "$work/options.txt"
"$bin/pelloria-save" encode "$work/options.txt" "$options"
if [ "$input" = pad ]; then
    export PELLORIA_VIRTUAL_PAD="$work/pad"
    : >"$PELLORIA_VIRTUAL_PAD"
fi

xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    set -euo pipefail
    bin="$1"; work="$2"; input="$3"; e2e="$4"
    fail() { echo "one-input-test ($input): $*" >&2; exit 1; }
    evilwm -fn fixed -bw 0 2>/dev/null &
    wm=$!
    trap "kill $wm 2>/dev/null || true" EXIT
    sleep 0.3
    "$bin/pelloria" --data "$work/data" --statdump "$work/stats" &
    game=$!
    source "$e2e/window.sh"
    geometry() { eval "$(xdotool getwindowgeometry --shell "$window")"; }
    sized() { geometry; [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ]; }
    shot() { sleep "${2:-1}"; xwd -root -silent > "$work/$1.xwd"; }
    differ() { # before after x y w h min% max%
        "$bin/e2e-check-screenshot" --differ "$work/$1.xwd" "$work/$2.xwd" "$X" "$Y" "${@:3}"
    }
    # The pointer rests outside the field and the window: only the one input plays.
    xdotool mousemove 1020 760
    # What the player does, in keys or in gamepad commands; the test waits
    # until the game has taken its commands (the pad counts them in pad.done).
    keys() { xdotool key --window "$window" "$@"; }
    pad() {
        printf "%s\n" "$@" >>"$work/pad"
        local lines; lines=$(wc -l <"$work/pad")
        for _ in $(seq 200); do
            [ "$(cat "$work/pad.done" 2>/dev/null)" = "$lines" ] && return
            sleep 0.05
        done
        fail "the pad did not take its commands"
    }
    tap() { local b; for b; do pad "press $b" "release $b"; done; }
    act() {
        case "$input:$1" in
        keys:left) keys Left Left Left ;;
        keys:right) keys Right Right ;;
        keys:shoot) keys Up ;;
        keys:shoot2) keys space ;;
        keys:confirm) keys Return ;;
        keys:next) keys Tab ;;
        keys:back) keys Escape ;;
        # The stick leans left three times; the pad turns right.
        pad:left) pad "axis leftx -30000" "axis leftx 0" "axis leftx -30000" "axis leftx 0" \
                      "axis leftx -30000" "axis leftx 0" ;;
        pad:right) tap dpright dpright ;;
        pad:shoot | pad:shoot2 | pad:confirm) tap a ;;
        pad:next) tap x ;;
        pad:back) tap b ;;
        esac
    }

    # The intro (400 x 400) ends at the first shot, long before its 8.5 s.
    for _ in $(seq 50); do sized 400 400 && break; sleep 0.1; done
    sized 400 400 || fail "no intro"
    sleep 1.5
    act shoot
    for _ in $(seq 40); do sized 800 600 && break; sleep 0.1; done
    sized 800 600 || fail "the intro did not end at a shot"
    sleep 1
    xdotool windowfocus "$window" 2>/dev/null || true

    # Shots until the game is lost (Master allows one miss), the celebration
    # ended by a shot; a lost game with a score opens the result window
    # (one without a score starts again at once).
    shot field 0.3
    for i in $(seq 100); do
        [ -s "$work/stats" ] && break
        if [ $((i % 2)) = 0 ]; then act left; act shoot; else act right; act shoot2; fi
        sleep 0.3
    done
    [ -s "$work/stats" ] || { shot stuck 0; fail "no game ended"; }
    grep -q "\"result\":\"lost\"" "$work/stats" || fail "the game did not end lost: $(cat "$work/stats")"
    shot result 1.5
    differ field result 100 100 600 400 10 100 || fail "no result window"
    act confirm
    shot new-game 1.5

    # The focus goes through the screen buttons (new game, menu, options, top
    # 10); confirm presses. In the options window the focus goes down to the
    # music volume (past DirectSound, the aim guide and the music box), and
    # right turns it up; back cancels.
    for _ in 1 2 3; do act next; done
    sleep 0.3
    act confirm
    shot options 1.5
    differ new-game options 140 40 520 520 20 100 || fail "the focus and confirm did not open the options"
    for _ in 1 2 3 4; do act next; done
    sleep 0.3
    shot volume-focus 0.5
    act right
    shot volume-up 0.5
    differ volume-focus volume-up 349 115 270 24 5 100 || fail "right did not turn the music volume up"
    act back
    shot options-closed 1.2
    differ options options-closed 140 40 520 520 20 100 || fail "back did not close the options"
    act next
    sleep 0.3
    act confirm
    shot top10 1.5
    differ new-game top10 190 100 380 380 20 100 || fail "the focus and confirm did not open the top 10"
    act back
    shot closed 1.2
    differ top10 closed 190 100 380 380 20 100 || fail "back did not close the top 10"

    # Back asks; the focus to the yes button, confirm: the program ends.
    act back
    shot exit 1.2
    differ closed exit 210 170 380 260 20 100 || fail "back did not ask"
    act next
    sleep 0.3
    act confirm
    for _ in $(seq 50); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$game" 2>/dev/null && fail "the exit question did not end the game"
    wait "$game" || fail "the game ended with status $?"
' one-input "$bin" "$work" "$input" "$e2e"
echo "1 passed, 0 failed"
