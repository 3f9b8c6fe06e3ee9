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

on_virtual_screen 1024x768x24 bash -c '
    set -euo pipefail
    bin="$1"; work="$2"; input="$3"
    source "$4" "one-input-test ($input)"
    start_wm
    # The fixed first board, which the keys below are known to finish in time.
    PELLORIA_FIXED_SEED=1 start_game --statdump "$work/stats"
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
    # The dialogs area of the screen.
    dialog_area="100 100 600 400"
    at_rest() { rests "$1" $dialog_area; }

    # The intro (400 x 400) ends at the first shot once the game is loaded,
    # long before its 8.5 s.
    within 5 centred 400 400 || fail "no intro"
    game_screen() { centred 800 600 || { act shoot; false; }; }
    within 20 game_screen || fail "the intro did not end at a shot"
    xdotool windowfocus "$window" 2>/dev/null || true
    within 5 at_rest field || fail "the board did not come to rest"

    # Shots until the game is lost (Master allows one miss), the celebration
    # ended by a shot; a lost game with a score opens the result window
    # (one without a score starts again at once).
    for i in $(seq 100); do
        [ -s "$work/stats" ] && break
        if [ $((i % 2)) = 0 ]; then act left; act shoot; else act right; act shoot2; fi
        sleep 0.3
    done
    [ -s "$work/stats" ] || { shot stuck; fail "no game ended"; }
    grep -q "\"result\":\"lost\"" "$work/stats" || fail "the game did not end lost: $(cat "$work/stats")"
    within 5 settled_change field $dialog_area 10 100 result || fail "no result window"
    act confirm
    within 5 settled_change result $dialog_area 10 100 new-game || fail "confirm did not close the result"

    # The focus goes through the screen buttons (new game, menu, options, top
    # 10); confirm presses. A window opened so takes the focus along and gives
    # it back as it closes. In the options window the focus goes down to the
    # music volume (past DirectSound, the aim guide and the music box), and
    # right turns it up; back cancels.
    for _ in 1 2 3; do act next; done
    sleep 0.3
    act confirm
    within 5 settled_change new-game 140 10 520 580 20 100 options ||
        fail "the focus and confirm did not open the options"
    # One step of the focus at a time until it frames the music volume, each
    # step seen on the screen before the next: on a busy machine the game can
    # take two steps in one frame, and the focus would pass the volume unseen
    # (and go round the window back to the aim guide).
    # Its frame changes about 14 % of the place; the focus of a neighbour, which
    # grazes it, about 1 %.
    cp "$work/options.xwd" "$work/step.xwd"
    volume_focused() { differ options step 340 75 285 45 5 100; }
    for step in $(seq 25); do
        mv "$work/step.xwd" "$work/step-before.xwd"
        act next
        within 5 settled_change step-before 140 10 520 580 0.02 100 step ||
            fail "step $step of the focus did not show"
        volume_focused && break
    done
    volume_focused || fail "the focus did not reach the music volume"
    cp "$work/step.xwd" "$work/volume-focus.xwd"
    act right
    within 5 settled_change volume-focus 349 85 270 24 5 100 volume-up ||
        fail "right did not turn the music volume up"
    act back
    within 5 settled_change options 140 10 520 580 20 100 options-closed || fail "back did not close the options"
    act next
    sleep 0.3
    act confirm
    within 5 settled_change new-game 190 100 380 380 20 100 top10 ||
        fail "the focus and confirm did not open the top 10"
    act back
    within 5 settled_change top10 190 100 380 380 20 100 closed || fail "back did not close the top 10"

    # Back asks, the focus coming along onto the safe answer, no; the next
    # step takes it round to yes, confirm: the program ends.
    act back
    within 5 settled_change closed 210 170 380 260 20 100 exit || fail "back did not ask"
    act next
    sleep 0.3
    act confirm
    game_ends "the exit question did not end the game"
' one-input "$bin" "$work" "$input" "$display"
echo "1 passed, 0 failed"
