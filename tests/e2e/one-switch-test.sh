#!/bin/bash
# The real game in a real window under Xvfb, played with one switch alone:
# Space, pressed (and once held) with xdotool, from the intro to the top 10.
# The one-switch option is on at the normal pace: at the fast one (a step of
# 0.8 s) a loaded machine can take longer to see the focus frame and press
# than the frame stays, and the press then chooses the next control. A hold of the switch goes
# through the screen's buttons to the players; the player window's new/edit
# button opens the new-player window, whose on-screen keyboard types a new
# name (deleting the old one first); accept makes that player. Presses shoot
# at the sweeping aim until the game is lost, the result window's OK stores
# the row, and a hold and a press open the top 10. The saved files must hold
# the new player and the row under its name.
# Usage: one-switch-test.sh BIN_DIR DATA_DIR
source "$(dirname "$0")/setup.sh" "$1" "$2" ONE
"$bin/pelloria-save" decode "$options" |
    sed -E 's/(FullScreen *= *)[0-9]+/\10/; s/(AutoSave *= *)[0-9]+/\10/; s/(Level *= *)[0-9]+/\13/;
            s/(FastSpeed *= *)[0-9]+/\18/' > "$work/options.txt"
cat >>"$work/options.txt" <<'OPTIONS'
Game.Options.OneSwitch = 1
Game.Options.SwitchPace = 1
OPTIONS
"$bin/pelloria-save" encode "$work/options.txt" "$options"
"$bin/pelloria-save" decode "$options" | grep -Eq 'OneSwitch *= *1' ||
    { echo "one-switch-test: the option did not go into the file"; exit 1; }

on_virtual_screen 1024x768x24 bash -c '
    set -euo pipefail
    bin="$1"; work="$2"
    source "$3" one-switch-test
    start_wm
    PELLORIA_FIXED_SEED=1 start_game --statdump "$work/stats"
    # The pointer rests outside the window: only the switch plays.
    xdotool mousemove 1020 760
    press() { xdotool key --window "$window" space; }
    hold() {
        xdotool keydown --window "$window" space
        sleep 1.4
        xdotool keyup --window "$window" space
    }
    # The focus frame surrounds the point (X Y in the 800 x 600 game, which
    # full screen letterboxes: a new player starts from full screen).
    framed() {
        geometry
        shot focus
        "$bin/e2e-check-screenshot" --framed "$work/focus.xwd" $((X + (WIDTH - 800) / 2)) \
            $((Y + (HEIGHT - 600) / 2)) "$1" "$2"
    }
    # Waits for the scan to reach the control at X Y, then chooses it.
    choose() { # x y what
        within 30 framed "$1" "$2" || { shot stuck; fail "the scan did not reach $3"; }
        press
        echo "chose $3"
    }
    # On the game screen a hold scans its buttons once and goes back to the
    # board after the last: a player who missed the button holds again.
    hold_and_choose() { # x y what
        local try
        for try in 1 2 3; do
            hold
            if within 15 framed "$1" "$2"; then
                press
                echo "chose $3"
                return
            fi
            echo "the scan passed $3 unseen at try $try" >&2
        done
        shot stuck
        fail "the scan did not reach $3"
    }

    within 5 centred 400 400 || fail "no intro"
    game_screen() { centred 800 600 || { press; false; }; }
    within 20 game_screen || fail "the switch did not end the intro"
    xdotool windowfocus "$window" 2>/dev/null || true
    within 5 rests field 9 9 561 478 || fail "the board did not come to rest"

    # A new player, through the screen buttons and the player windows.
    hold_and_choose 686 268 "the players button"
    choose 363 462 "new/edit in the player window"
    choose 680 255 "the on-screen keyboard"
    # The keyboard (its window low on the screen): done, delete, then letters
    # from A in rows of ten; after a key the scan starts again at done.
    delete="371 345"; b="215 397"; e="371 397"
    for _ in 1 2 3; do choose $delete "delete"; sleep 0.3; done
    choose $b "B"; choose $e "E"; choose $e "E"
    choose 215 345 "done"
    # Done leaves the focus on accept.
    choose 310 455 "accept"
    within 10 rests field 9 9 561 478 || fail "the board did not come back"

    # The change of player ended the first game; shots at the sweeping aim
    # until the game of the new player is lost (Master allows one miss).
    lost() { grep -q "\"result\":\"lost\"" "$work/stats" 2>/dev/null; }
    for _ in $(seq 300); do
        lost && break
        press
        sleep 0.4
    done
    lost || { shot stuck; fail "no game was lost: $(cat "$work/stats" 2>/dev/null)"; }
    choose 300 457 "OK in the result window"
    within 10 rests field 9 9 561 478 || fail "the result window did not close"
    shot before-top10

    hold_and_choose 738 207 "the top 10 button"
    within 5 settled_change before-top10 190 100 380 380 20 100 top10 || fail "the top 10 did not open"
' one-switch "$bin" "$work" "$display"

# The new player and the row under its name were saved as the game ended.
"$bin/pelloria-save" decode "$work/data/save/sv.dat" >"$work/saved.txt"
grep -q 'CurrentPlayerName="BEE"' "$work/saved.txt" ||
    { echo "one-switch-test: the player BEE was not saved"; cat "$work/saved.txt"; exit 1; }
grep -Eq 'Table=".*BEE' "$work/saved.txt" ||
    { echo "one-switch-test: no row under BEE in the top 10"; cat "$work/saved.txt"; exit 1; }
echo "1 passed, 0 failed"
