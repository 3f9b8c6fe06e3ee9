#!/bin/bash
# The real game in a real window under Xvfb, driven with xdotool: past the
# intro, one shot into the field, full screen on and off with F5, every
# dialog of the screen's buttons opened and closed, and Escape's exit
# question answered; the program must end with status 0 and the player's
# files saved. Usage: game-test.sh BIN_DIR DATA_DIR
source "$(dirname "$0")/setup.sh" "$1" "$2" E2E
# Windowed, so that window pixels are game pixels; keep-game off, so that
# Escape asks before it quits.
"$bin/pelloria-save" decode "$options" |
    sed -E 's/(FullScreen *= *)[0-9]+/\10/; s/(AutoSave *= *)[0-9]+/\10/' > "$work/options.txt"
grep -Eq 'FullScreen *= *0' "$work/options.txt"
grep -Eq 'AutoSave *= *0' "$work/options.txt"
"$bin/pelloria-save" encode "$work/options.txt" "$options"
# Both files must be written again when the game ends.
touch -d 2001-01-01 "$work/data/save/sv.dat" "$options"

on_virtual_screen 1024x768x24 bash -c '
    set -euo pipefail
    bin="$1"; work="$2"
    source "$3" game-test
    start_wm
    # The fixed start of a scripted run, not a board of its own: the colours
    # of the first board are known below.
    PELLORIA_FIXED_SEED=1 start_game
    click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
    key() { xdotool mousemove --window "$window" 400 590 key "$1"; }
    # The field has come to rest.
    settled() { rests "$1" 9 9 561 478; }

    # The intro fills a window of its own size, at the scale of the game.
    intro_shown() {
        centred 400 400 && shot intro &&
            "$bin/e2e-check-screenshot" "$work/intro.xwd" "$X" "$Y" 5 395 39B0F2 395 395 39B0F2
    }
    within 5 intro_shown || fail "the intro did not fill a 400 x 400 window"
    # Untouched, the intro plays in full (8.5 s from its first frame).
    sleep 5
    sized 400 400 || fail "the intro ended before its time"
    within 20 centred 800 600 || fail "the game screen is not 800 x 600 at the centre after the intro ($WIDTH x $HEIGHT at $X,$Y)"
    echo "game screen at $X,$Y, $WIDTH x $HEIGHT"
    # The pointer over the window and the window focused: a game whose window
    # lost the focus as it grew pauses, and a paused board bursts its balls
    # away until it is back.
    xdotool mousemove --window "$window" 400 590
    xdotool windowfocus --sync "$window" 2>/dev/null || true

    # With the fixed start the board is the same on every run (the random
    # sequence of the game starts alike, and so does the seed of its
    # colours): the first balls of the top row are red, red, red and blue, and
    # the second row starts yellow.
    # Their centre and two points on the diagonal, where the shading differs.
    balls_shown() {
        shot field && "$bin/e2e-check-screenshot" "$work/field.xwd" "$X" "$Y" \
            25 25 ED534C 21 21 F9897C 29 29 D02A29 57 25 ED534C 89 25 ED534C 121 25 5497E8 \
            41 57 F7D146 >"$work/balls.txt"
    }
    within 10 balls_shown || { cat "$work/balls.txt" >&2; fail "the balls at known cells do not have their colours"; }

    # One shot straight up: the ball flies, sticks and the board changes. A
    # click that lands while the launcher is still loading its ball does not
    # shoot (a loaded machine can stretch that), so a player clicks again.
    shot_taken() {
        local try
        for try in 1 2 3; do
            click 290 300
            within 4 changed field 9 9 561 478 0.1 60 shot && return 0
            echo "the click at try $try did not shoot" >&2
        done
        return 1
    }
    shot_taken || fail "the shot left the field as it was"

    # F5 fills the screen and gives the window back.
    key F5
    within 5 placed 1024 768 0 0 || fail "F5 did not fill the screen ($WIDTH x $HEIGHT at $X,$Y)"
    echo "full screen: $WIDTH x $HEIGHT"
    key F5
    within 5 centred 800 600 || fail "F5 did not give the window back ($WIDTH x $HEIGHT at $X,$Y)"
    echo "windowed again: $WIDTH x $HEIGHT at $X,$Y"

    # Each button opens its window over the screen, and Escape closes it.
    dialog() { # name x y
        xdotool mousemove --window "$window" 400 590
        within 5 settled "before-$1" || fail "the screen did not rest before $1"
        click "$2" "$3"
        within 5 changed "before-$1" 190 100 380 380 20 100 "$1" || fail "$1 did not open"
        key Escape
        # The field again as it was (the buttons beside it light up as the mouse passed).
        within 5 changed "before-$1" 190 100 380 380 0 0.5 "closed-$1" || fail "$1 did not close"
    }
    # The buttons centres, from their places on the screen.
    dialog menu 678 80
    dialog options 740 122
    dialog help 710 40
    dialog players 686 268
    dialog top10 738 207

    # Escape asks before it quits; yes ends the program.
    within 5 settled before-exit || fail "the screen did not rest before Escape"
    key Escape
    within 5 changed before-exit 210 170 380 260 20 100 exit || fail "Escape did not ask"
    click 330 385
    game_ends "yes did not end the game"
' game "$bin" "$work" "$display"
for saved in sv.dat sv_E2E.dat; do
    [ -s "$work/data/save/$saved" ] && [ "$work/data/save/$saved" -nt "$work/no.clicks" ] ||
        { echo "game-test: save/$saved was not written at the end"; exit 1; }
done
echo "1 passed, 0 failed"
