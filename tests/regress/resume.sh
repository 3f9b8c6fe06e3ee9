#!/bin/bash
# An interrupted scripted game comes back in a second run, with the board,
# score and misses it was left with, only when "keep game" is ticked; without
# it the next run begins a new game. Usage: resume.sh BIN_DIR DATA_DIR
source "$(dirname "$0")/setup.sh"

run() { # statdump [extra arguments]: one run as the same player and mode
    local out="$1"; shift
    $drawing "$bin/pelloria" --headless --data "$work/data" --player RESUME --mode strategy \
        --level novice --statdump "$out" "$@"
    [ "$(wc -l <"$out")" = 1 ] || { echo "FAIL $out: not one line"; exit 1; }
}
# Everything of the line but what counts this run's own frames, shots, bursts, falls and rows.
state() { sed -E 's/"(shots|bursts|falls|rows_pushed|frames|game_ms)":[0-9]+,?//g' "$1"; }
keep_game() { # 0 or 1: the player's "keep game" option
    local options="$work/data/save/sv_RESUME.dat"
    "$bin/pelloria-save" decode "$options" | sed -E "s/(AutoSave *= *)[0-9]+/\1$1/" >"$work/options.txt"
    "$bin/pelloria-save" encode "$work/options.txt" "$options"
}

# The changed-rectangle check draws every frame twice: the game of
# strategy-novice.clicks and a new game's start are checked by run.sh, the
# resumed board here.
drawing="env -u PELLORIA_CHECK_DIRTY"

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
drawing= run "$work/resumed"
if [ "$(state "$work/kept")" != "$(state "$work/resumed")" ]; then
    echo "FAIL the resumed game differs"; diff <(state "$work/kept") <(state "$work/resumed") || true
    failures=1
fi

# An Arcade game quit while paused (a ball in flight, or the player aiming)
# comes back, is played to its end by the rest of its script, and its
# recording replays to the same end. The pause itself is not kept: the rest
# of the script leaves out the keys that ended it.
# These are whole games: drawing every frame whole to check the changed
# rectangles would cost eighteen times the run (the golden games skip it too).
unset PELLORIA_CHECK_DIRTY
script="$here/arcade-novice-paused-won.clicks"
follows="result score left colours board"
for quit in "43 paused-in-flight 2" "15 paused-aiming 1"; do
    read -r lines name skipped <<<"$quit"
    rm -f "$work/data/save/GameTime_RESUME_"*
    head -n "$lines" "$script" >"$work/$name.first"
    tail -n +$((lines + 1 + skipped)) "$script" >"$work/$name.rest"
    rm -f "$work/$name."{quit,end,replay}
    "$bin/pelloria" --headless --data "$work/data" --player RESUME --mode arcade --level novice \
        --clicks "$work/$name.first" --statdump "$work/$name.quit"
    PELLORIA_SCRIPT_RESUMES=1 "$bin/pelloria" --headless --data "$work/data" --player RESUME \
        --mode arcade --level novice --clicks "$work/$name.rest" --statdump "$work/$name.end"
    grep -q '"result":"quit"' "$work/$name.quit" && grep -q '"result":"lost"' "$work/$name.end" ||
        { echo "FAIL $name: not quit, then lost"; cat "$work/$name.quit" "$work/$name.end"; failures=1; continue; }
    # Only the replay's line counts here: the golden games check its screen.
    PELLORIA_SKIP_DRAWING=1 PELLORIA_CHECK_IDLE= "$bin/pelloria" --headless --data "$work/data" \
        --replay "$work/data/save/GameTime_RESUME_repl.dat" --statdump "$work/$name.replay"
    # shellcheck disable=SC2086
    "$bin/regress_statdiff" "$name replay against its game" "$work/$name.end" "$work/$name.replay" \
        $follows || failures=1
    # The recording holds the shots before the quit too: the game went on.
    shots() { sed -E 's/.*"shots":([0-9]+).*/\1/' "$1"; }
    [ "$(shots "$work/$name.replay")" -gt "$(shots "$work/$name.end")" ] ||
        { echo "FAIL $name: the second run began a new game"; failures=1; }
done
[ "$failures" = 0 ] && echo "the game goes on where it stopped only with keep game ticked"
exit "$failures"
