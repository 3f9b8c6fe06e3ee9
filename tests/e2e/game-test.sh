#!/bin/bash
# The real game in a real window under Xvfb, driven with xdotool: past the
# intro, one shot into the field, full screen on and off with F5, every
# dialog of the screen's buttons opened and closed, and Escape's exit
# question answered; the program must end with status 0 and the player's
# files saved. Usage: game-test.sh BIN_DIR DATA_DIR
set -euo pipefail
bin=$(cd "$1" && pwd); data="$2"
work=$(mktemp -d)
trap '[ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT
cp -r "$data" "$work/data"
rm -rf "$work/data/save" "$work/data/Report.html"
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER

# A headless run first writes the player's files, so that the real start is
# not a first start (which would open the help over a demonstration).
: > "$work/no.clicks"
"$bin/pelloria" --headless --data "$work/data" --player E2E --clicks "$work/no.clicks" >/dev/null
# Windowed, so that window pixels are game pixels; keep-game off, so that
# Escape asks before it quits.
options="$work/data/save/sv_E2E.dat"
"$bin/pelloria-save" decode "$options" |
    sed -E 's/(FullScreen *= *)[0-9]+/\10/; s/(AutoSave *= *)[0-9]+/\10/' > "$work/options.txt"
grep -Eq 'FullScreen *= *0' "$work/options.txt"
grep -Eq 'AutoSave *= *0' "$work/options.txt"
"$bin/pelloria-save" encode "$work/options.txt" "$options"
# Both files must be written again when the game ends.
touch -d 2001-01-01 "$work/data/save/sv.dat" "$options"

xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    set -euo pipefail
    bin="$1"; work="$2"
    fail() { echo "game-test: $*" >&2; exit 1; }
    # Full screen needs a window manager to grant it.
    evilwm -fn fixed -bw 0 2>/dev/null &
    wm=$!
    trap "kill $wm 2>/dev/null || true" EXIT
    sleep 0.3
    "$bin/pelloria" --data "$work/data" &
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
    click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
    key() { xdotool mousemove --window "$window" 400 590 key "$1"; }

    # The intro fills a window of its own size, at the scale of the game.
    sleep 1.5
    geometry
    [ "$WIDTH" = 400 ] && [ "$HEIGHT" = 400 ] || fail "the intro window is $WIDTH x $HEIGHT"
    shot intro 0
    "$bin/e2e-check-screenshot" "$work/intro.xwd" "$X" "$Y" 5 395 39B0F2 395 395 39B0F2 \
        || fail "the intro does not fill its window"
    # The rest of the intro (8.5 s from its start; longer on a busy machine).
    for _ in $(seq 150); do
        geometry
        [ "$WIDTH" = 800 ] && [ "$HEIGHT" = 600 ] && break
        sleep 0.1
    done
    sleep 0.5
    geometry
    echo "game screen at $X,$Y, $WIDTH x $HEIGHT"
    [ "$WIDTH" = 800 ] && [ "$HEIGHT" = 600 ] || fail "the game screen is not 800 x 600"

    # One shot straight up: the ball flies, sticks and the board changes.
    shot field 0.5
    click 290 300
    shot shot 2
    differ field shot 9 9 561 478 0.1 60 || fail "the shot left the field as it was"

    # F5 fills the screen and gives the window back.
    key F5
    sleep 1
    geometry
    echo "full screen: $WIDTH x $HEIGHT"
    [ "$WIDTH" = 1024 ] && [ "$HEIGHT" = 768 ] || fail "F5 did not fill the screen"
    key F5
    sleep 1
    geometry
    echo "windowed again: $WIDTH x $HEIGHT at $X,$Y"
    [ "$WIDTH" = 800 ] && [ "$HEIGHT" = 600 ] || fail "F5 did not give the window back"

    # Each button opens its window over the screen, and Escape closes it.
    dialog() { # name x y
        xdotool mousemove --window "$window" 400 590
        shot "before-$1" 0.5
        click "$2" "$3"
        shot "$1" 1.5
        differ "before-$1" "$1" 190 100 380 380 20 100 || fail "$1 did not open"
        key Escape
        shot "closed-$1" 1.2
        # The field again as it was (the buttons beside it light up as the mouse passed).
        differ "before-$1" "closed-$1" 190 100 380 380 0 0.5 || fail "$1 did not close"
    }
    # The buttons centres, from their places on the screen.
    dialog menu 678 80
    dialog options 740 122
    dialog help 710 40
    dialog players 686 268
    dialog top10 738 207

    # Escape asks before it quits; yes ends the program.
    shot before-exit 0.5
    key Escape
    shot exit 1.2
    differ before-exit exit 210 170 380 260 20 100 || fail "Escape did not ask"
    click 330 385
    for _ in $(seq 50); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
    wait "$game" || fail "the game ended with status $?"
' game "$bin" "$work"
for saved in sv.dat sv_E2E.dat; do
    [ -s "$work/data/save/$saved" ] && [ "$work/data/save/$saved" -nt "$work/no.clicks" ] ||
        { echo "game-test: save/$saved was not written at the end"; exit 1; }
done
echo "1 passed, 0 failed"
