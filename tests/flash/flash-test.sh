#!/bin/bash
# The most flashing moments of the game, dumped frame by frame: the end of a
# full board (a ball bursts every quarter second, rockets and fireworks), and
# an Arcade game paused and lost. With "reduce motion" and without, no quarter
# of the screen flashes more than three times a second; a planted second of
# flashing fails the check; and calm motion changes nothing of the play.
# Usage: flash-test.sh BIN_DIR DATA_DIR full-board|paused (one scene a test,
# so the two run side by side)
source "$(dirname "$0")/../regress/setup.sh"
regress="$here/../regress"
scene_name="$3"
# Frames are measured as they are shown; the changed-rectangle check would draw each twice,
# and the golden games already check idle frames with every picture drawn.
unset PELLORIA_CHECK_DIRTY PELLORIA_CHECK_IDLE

options() { # calm: 0 or 1 -> the player's options with reduce motion so
    rm -rf "$work/data/save"
    : >"$work/none.clicks"
    "$bin/pelloria" --headless --data "$work/data" --player REGRESS --clicks "$work/none.clicks"
    local file="$work/data/save/sv_REGRESS.dat"
    "$bin/pelloria-save" decode "$file" |
        sed -E "s/^([[:space:]]*)(AimGuide *= *[0-9]+)/\1\2\n\1ReduceMotion=$1/" >"$work/options.txt"
    grep -q "ReduceMotion=$1" "$work/options.txt" || { echo "FAIL no ReduceMotion line"; exit 1; }
    "$bin/pelloria-save" encode "$work/options.txt" "$file"
}

scene() { # name script mode level calm [first ms]
    { echo "celebrate 3000"; cat "$regress/$2"; } >"$work/scene.clicks"
    options "$5"
    PELLORIA_FRAMES_FROM_MS="${6:-0}" PELLORIA_FRAMES_LUMINANCE="$work/frames-$1-$5" \
        "$bin/pelloria" --headless --data "$work/data" \
        --player REGRESS --mode "$3" --level "$4" --clicks "$work/scene.clicks" \
        --statdump "$work/$1-$5.jsonl" ||
        { echo "FAIL $1: the run failed"; failures=$((failures + 1)); return; }
    "$bin/flash_check" "$work/frames-$1-$5" >"$work/figures-$1-$5" ||
        { echo "FAIL $1 (reduce motion $5) flashes too much"; failures=$((failures + 1)); }
    echo "$1, reduce motion $5: $(cat "$work/figures-$1-$5")"
}

for calm in 0 1; do
    case "$scene_name" in
    # Its first twelve seconds only load the board: the frames begin before its end.
    full-board) scene full-board strategy-master-lost.clicks strategy master "$calm" 12000 ;;
    paused) scene paused arcade-easy-paused-lost.clicks arcade easy-ride "$calm" ;;
    *) echo "unknown scene $scene_name"; exit 2 ;;
    esac
done

# Calm motion shows less and plays alike: the same lines, frames and game time included.
"$bin/regress_statdiff" "$scene_name with reduce motion" "$work/$scene_name-0.jsonl" \
    "$work/$scene_name-1.jsonl" || failures=$((failures + 1))

# The celebration was seen on screen: the calm run holds fewer changing frames.
frames() { cut -d' ' -f1 "$work/figures-$scene_name-$1"; }
loud=$(frames 0) calm=$(frames 1)
echo "$scene_name: $loud frames shown, $calm with reduce motion"
[ "$calm" -ge 200 ] || { echo "FAIL $scene_name: too few frames to judge"; failures=$((failures + 1)); }

if [ "$scene_name" = full-board ]; then
    # A second of the screen alternating with its negative, planted in the calm run, fails.
    if "$bin/flash_check" "$work/frames-full-board-1" --plant 1 >"$work/planted"; then
        echo "FAIL the planted flashing passed: $(cat "$work/planted")"; failures=$((failures + 1))
    else
        echo "planted: $(cat "$work/planted")"
    fi
else
    # A game of many bursts and falls, with calm motion, writes its golden line; only
    # its statistics are compared, so its pictures need not be drawn.
    options 1
    PELLORIA_SKIP_DRAWING=1 "$bin/pelloria" --headless --data "$work/data" --player REGRESS \
        --mode strategy --level easy-ride --clicks "$regress/strategy-easy-hundred.clicks" \
        --statdump "$work/hundred.jsonl"
    "$bin/regress_statdiff" "strategy-easy-hundred with reduce motion" \
        "$regress/expected/strategy-easy-hundred.jsonl" "$work/hundred.jsonl" || failures=$((failures + 1))
fi

[ "$failures" = 0 ] && echo "flash check passed"
exit "$failures"
