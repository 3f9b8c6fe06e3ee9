#!/bin/bash
# An interrupted scripted game comes back in a second run, with the board,
# score and misses it was left with, only when "keep game" is ticked; without
# it the next run begins a new game. Usage: resume.sh BIN_DIR DATA_DIR
source "$(dirname "$0")/setup.sh"

run() { # statdump [extra arguments]: one run as the same player and mode
    local out="$1"; shift
    "$bin/pelloria" --headless --data "$work/data" --player RESUME --mode strategy --level novice \
        --statdump "$out" "$@"
    [ "$(wc -l <"$out")" = 1 ] || { echo "FAIL $out: not one line"; exit 1; }
}
# Everything of the line but what counts this run's own frames, shots, bursts, falls and rows.
state() { sed -E 's/"(shots|bursts|falls|rows_pushed|frames|game_ms)":[0-9]+,?//g' "$1"; }
keep_game() { # 0 or 1: the player's "keep game" option
    local options="$work/data/save/sv_RESUME.dat"
    "$bin/pelloria-save" decode "$options" | sed -E "s/(AutoSave *= *)[0-9]+/\1$1/" >"$work/options.txt"
    "$bin/pelloria-save" encode "$work/options.txt" "$options"
}

# The script ends mid-game; the run closes as on Escape. Without "keep game"
# (as a new player has it) the next run starts afresh.
run "$work/played" --clicks "$here/strategy-novice.clicks"
run "$work/afresh"
if [ "$(state "$work/played")" = "$(state "$work/afresh")" ]; then
    echo "FAIL the game came back although keep game is off"; cat "$work/afresh"
    failures=1
fi
# With it, the player's interrupted game comes back, and the run closes once
# it could shoot.
keep_game 1
run "$work/kept" --clicks "$here/strategy-novice.clicks"
run "$work/resumed"
if [ "$(state "$work/kept")" != "$(state "$work/resumed")" ]; then
    echo "FAIL the resumed game differs"; diff <(state "$work/kept") <(state "$work/resumed") || true
    failures=1
fi
[ "$failures" = 0 ] && echo "the game goes on where it stopped only with keep game ticked"
exit "$failures"
