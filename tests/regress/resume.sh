#!/bin/bash
# An interrupted scripted game, resumed in a second run, shows the board,
# score and misses it was left with. Usage: resume.sh BIN_DIR DATA_DIR
source "$(dirname "$0")/setup.sh"

run() { # statdump [extra arguments]: one run as the same player and mode
    local out="$1"; shift
    "$bin/pelloria" --headless --data "$work/data" --player RESUME --mode strategy --level novice \
        --statdump "$out" "$@"
    [ "$(wc -l <"$out")" = 1 ] || { echo "FAIL $out: not one line"; exit 1; }
}
# Everything of the line but what counts this run's own frames, shots, bursts, falls and rows.
state() { sed -E 's/"(shots|bursts|falls|rows_pushed|frames|game_ms)":[0-9]+,?//g' "$1"; }

# The script ends mid-game; the run closes as on Escape and keeps the game.
run "$work/played" --clicks "$here/strategy-novice.clicks"
# Without a script the player's interrupted game comes back, and the run
# closes once it could shoot.
run "$work/resumed"
if [ "$(state "$work/played")" != "$(state "$work/resumed")" ]; then
    echo "FAIL the resumed game differs"; diff <(state "$work/played") <(state "$work/resumed") || true
    failures=1
fi
[ "$failures" = 0 ] && echo "the resumed game goes on where it stopped"
exit "$failures"
