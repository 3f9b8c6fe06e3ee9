#!/bin/bash
# Scripted games on the headless runner; each statistics line is checked
# against what the rules say it must hold. Usage: run.sh BIN_DIR DATA_DIR
source "$(dirname "$0")/setup.sh"

# The changed-rectangle check draws every frame twice, three quarters of this
# script's time: games whose screens the checked games already show skip it.
drawing=""
unchecked() { drawing="env -u PELLORIA_CHECK_DIRTY"; "$@"; drawing=""; }

field() { sed -E "s/.*\"$2\":(\"?)([^,\"]*)\1.*/\2/" <<<"$1"; }
expect() { # name actual expected
    if [ "$2" != "$3" ]; then echo "FAIL $1: $2, expected $3"; failures=$((failures + 1)); fi
}

play() { # script mode level -> the statistics line
    rm -f "$work/stats"
    $drawing "$bin/pelloria" --headless --data "$work/data" --player REGRESS --mode "$2" --level "$3" \
        --clicks "$here/$1" --statdump "$work/stats"
    [ "$(wc -l <"$work/stats")" = 1 ] || { echo "FAIL $1: not one line"; exit 1; }
    cat "$work/stats"
}

# Sniper counts shots: every click of the script is one point, nothing else scores.
line=$(play sniper-three-shots.clicks sniper expert)
expect sniper.result "$(field "$line" result)" quit
expect sniper.score "$(field "$line" score)" 3
expect sniper.mode "$(field "$line" mode)" 2
expect sniper.colours "$(field "$line" colours)" 6
# Expert allows 8 - 2 x 2 misses.
expect sniper.max_left "$(field "$line" max_left)" 4
# Every frame is 10 ms at the default speed 4.
frames=$(field "$line" frames)
expect sniper.virtual_clock "$(field "$line" game_ms)" $((frames * 10))

# Strategy: bursts score by tens and falls by hundreds.
line=$(play strategy-novice.clicks strategy novice)
expect strategy.mode "$(field "$line" mode)" 0
expect strategy.max_left "$(field "$line" max_left)" 6
expect strategy.tens "$(( $(field "$line" score) % 10 ))" 0
frames=$(field "$line" frames)
expect strategy.virtual_clock "$(field "$line" game_ms)" $((frames * 10))
left=$(field "$line" left)
[ "$left" -ge 3 ] && [ "$left" -le 6 ] || { echo "FAIL strategy.left $left"; failures=$((failures + 1)); }

# A dialog closed over an idle board between two refreshes: the idle check
# stops the run if the loop would sleep before the uncovered board is shown.
rm -f "$work/stats"
"$bin/pelloria" --headless --data "$work/data" --player REGRESS --mode strategy --level novice \
    --clicks "$here/dialog-closed.clicks" --statdump "$work/stats" ||
    { echo "FAIL dialog-closed: the run stopped"; failures=$((failures + 1)); }

# The run ended as on Escape: the player's options are on disk.
[ -f "$work/data/save/sv_REGRESS.dat" ] || { echo "FAIL options not written"; failures=$((failures + 1)); }

# A game played to its end: the runner clicks the celebration away and
# confirms the real result window (opening it once ticks the finished game
# again, which must not open it twice). A lost Sniper game stores no row, and a
# row of any other ended game with a score goes into the player database.
rm -rf "$work/data/save"
line=$(unchecked play sniper-to-the-end.clicks sniper novice)
expect sniper_end.result "$(field "$line" result)" lost
score=$(field "$line" score)
[ "$score" -gt 0 ] || { echo "FAIL sniper_end.score $score"; failures=$((failures + 1)); }
table=$("$bin/pelloria-save" entries "$work/data/save/sv.dat" | grep '^Game.Scores.Table' || true)
expect sniper_end.no_row "$table" "$(printf 'Game.Scores.Table\t""')"

# A Strategy game on "Easy Ride" lost with a score: its row reaches the score table with the total
# (score + bonus) in category 1 (game 0, level 0, mode 0), the player's name padded to 100
# characters followed by the name confirmed in the result window.
rm -rf "$work/data/save"
line=$(unchecked play strategy-easy-hundred.clicks strategy easy-ride)
expect row.result "$(field "$line" result)" lost
score=$(field "$line" score)
[ "$score" -gt 0 ] && [ $((score % 10)) = 0 ] || { echo "FAIL row.score $score"; failures=$((failures + 1)); }
total=$((score + $(field "$line" bonus)))
player=$(printf '%-100s' REGRESS)REGRESS
table=$("$bin/pelloria-save" entries "$work/data/save/sv.dat" | grep '^Game.Scores.Table' || true)
grep -qF "\t${player}\t1\t${total}\n\"" <<<"$table" ||
    { echo "FAIL row not in the table: $table"; failures=$((failures + 1)); }

# Keys alone and a gamepad alone play a game to its end; the recording keeps
# the aiming points the shots went to, so watching it ends on the same board
# and score. (The golden outputs replay the mouse's games.) The replay of the
# keys' game is timed.
board() { grep -o '"board":\[[^]]*\]' <<<"$1"; }
for script in keys-master-lost.clicks pad-master-lost.clicks; do
    rm -rf "$work/data/save"
    # The gamepad's game draws what the keys' game drew.
    if [ "$script" = pad-master-lost.clicks ]; then line=$(unchecked play "$script" strategy master)
    else line=$(play "$script" strategy master); fi
    expect "$script.result" "$(field "$line" result)" lost
    rm -f "$work/replayed"
    # A replay draws the game's screen, checked in the games: here only where its shots go.
    env -u PELLORIA_CHECK_DIRTY "$bin/pelloria" --headless --data "$work/data" \
        --replay "$work/data/save/GameOrig_REGRESS_repl.dat" --statdump "$work/replayed" \
        --timedemo >"$work/timedemo"
    replayed=$(cat "$work/replayed")
    expect "$script.replay.lines" "$(wc -l <"$work/replayed")" 1
    expect "$script.replay.result" "$(field "$replayed" result)" lost
    expect "$script.replay.score" "$(field "$replayed" score)" "$(field "$line" score)"
    expect "$script.replay.shots" "$(field "$replayed" shots)" "$(field "$line" shots)"
    expect "$script.replay.board" "$(board "$replayed")" "$(board "$line")"
    grep -Eq '^[0-9]+ frames, [0-9.]+ s, [0-9.]+ fps$' "$work/timedemo" ||
        { echo "FAIL $script.timedemo: $(cat "$work/timedemo")"; failures=$((failures + 1)); }
done

# With the aim guide on, a game with a score ends without a row in the table,
# and its recording is marked (the guide bit of the mode word).
rm -rf "$work/data/save"
: >"$work/none.clicks"
# (A run that only writes the player's options: every other game here checks the start.)
env -u PELLORIA_CHECK_DIRTY "$bin/pelloria" --headless --data "$work/data" --player REGRESS \
    --clicks "$work/none.clicks"
options="$work/data/save/sv_REGRESS.dat"
"$bin/pelloria-save" decode "$options" | sed -E 's/(AimGuide *= *)[0-9]+/\11/' >"$work/options.txt"
"$bin/pelloria-save" encode "$work/options.txt" "$options"
line=$(unchecked play strategy-easy-hundred.clicks strategy easy-ride)
expect guide.result "$(field "$line" result)" lost
table=$("$bin/pelloria-save" entries "$work/data/save/sv.dat" | grep '^Game.Scores.Table' || true)
expect guide.no_row "$table" "$(printf 'Game.Scores.Table\t""')"
expect guide.mark "$(od -An -tx1 -j5 -N1 "$work/data/save/GameOrig_REGRESS_repl.dat" | tr -d ' ')" 01
# The guide's changed rectangles, checked over the first shots alone (whole,
# the game would cost nine times the rest of this script).
head -n 4 "$here/strategy-easy-hundred.clicks" >"$work/guide.clicks"
"$bin/pelloria" --headless --data "$work/data" --player REGRESS --mode strategy --level easy-ride \
    --clicks "$work/guide.clicks" --statdump "$work/stats" ||
    { echo "FAIL the guide's first shots: the run stopped"; failures=$((failures + 1)); }

# A bad argument touches nothing.
rm -rf "$work/data/save"
if "$bin/pelloria" --headless --data "$work/data" --clicks "$work/missing" 2>"$work/err"; then
    echo "FAIL a missing script was accepted"; failures=$((failures + 1))
elif [ $? -ne 2 ] || [ -e "$work/data/save" ] || [ "$(wc -l <"$work/err")" != 1 ]; then
    echo "FAIL a missing script: exit code, save/ or message"; failures=$((failures + 1))
fi

[ "$failures" = 0 ] && echo "all regression games passed"
exit "$failures"
