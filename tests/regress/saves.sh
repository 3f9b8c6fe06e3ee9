#!/bin/bash
# The saved games under what can go wrong around them: a kill, a signal,
# a second player, a second copy of the game, names that are no files.
# Usage: saves.sh BIN_DIR DATA_DIR
source "$(dirname "$0")/setup.sh"
# What is on disk matters here, not how the screen is drawn (run.sh and the
# golden games check that): no picture is drawn at all.
unset PELLORIA_CHECK_DIRTY PELLORIA_CHECK_IDLE
export PELLORIA_SKIP_DRAWING=1

fail() { echo "FAIL $*"; failures=$((failures + 1)); }
game() { "$bin/pelloria" --headless --data "$work/data" "$@"; }
# Everything of a statistics line but what counts this run's own frames, shots, bursts, falls and rows.
state() { sed -E 's/"(shots|bursts|falls|rows_pushed|frames|game_ms)":[0-9]+,?//g' "$1"; }
keep_game() { # player: ticks "keep game", which brings the unfinished game back at the next start
    local options="$work/data/save/sv_$1.dat"
    "$bin/pelloria-save" decode "$options" | sed -E "s/(AutoSave *= *)[0-9]+/\11/" >"$work/options.txt"
    "$bin/pelloria-save" encode "$work/options.txt" "$options"
}
entries() { "$bin/pelloria-save" entries "$work/data/save/sv_$1.dat" 2>/dev/null || true; }

# Three shots, then the game waits for an hour of game time: long enough to
# be killed while it plays.
{ cat "$here/sniper-three-shots.clicks"; echo "wait 3600000"; } >"$work/three-then-wait.clicks"
started() { # player mode clicks: the run, in the background; sets pid
    "$bin/pelloria" --headless --data "$work/data" --player "$1" --mode "$2" --clicks "$3" \
        --statdump "$work/$1.line" 2>"$work/$1.err" &
    pid=$!
}
# Waits until the player's file holds the Sniper score of three shots.
saw_three_shots() {
    for _ in $(seq 1 300); do
        entries "$1" | grep -q "^GameSniper.Score	3$" && return 0
        sleep 0.1
    done
    return 1
}

# kill -9 after three shots: the next start has them.
game --player REFERENCE --mode sniper --clicks "$here/sniper-three-shots.clicks" \
    --statdump "$work/reference"
started KILLED sniper "$work/three-then-wait.clicks"
if saw_three_shots KILLED; then
    kill -9 "$pid"; wait "$pid" 2>/dev/null || true
    keep_game KILLED
    game --player KILLED --mode sniper --statdump "$work/resumed"
    [ "$(state "$work/reference")" = "$(state "$work/resumed")" ] ||
        fail "after kill -9 the game is not the one of three shots: $(state "$work/resumed")"
else
    kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
    fail "three shots never reached the disk while the game ran"
fi

# SIGTERM, SIGHUP and SIGINT end the run as its own exit does: the game that
# was on ends as "quit", and the exit status is 0.
for signal in TERM HUP INT; do
    started "SIGNAL$signal" sniper "$work/three-then-wait.clicks"
    saw_three_shots "SIGNAL$signal" || fail "SIG$signal: no three shots"
    kill -s "$signal" "$pid"
    if wait "$pid"; then
        grep -q '"result":"quit".*"score":3' "$work/SIGNAL$signal.line" 2>/dev/null ||
            fail "SIG$signal: no line for the game that was on"
    else
        fail "SIG$signal: exit status $?"
    fi
done

# Two players: each plays and resumes its own game with its own options.
game --player ALPHA --mode strategy --level novice --clicks "$here/strategy-novice.clicks" \
    --statdump "$work/alpha-played"
game --player BETA --mode strategy --level expert --clicks "$here/sniper-three-shots.clicks" \
    --statdump "$work/beta-played"
keep_game ALPHA
keep_game BETA
game --player ALPHA --statdump "$work/alpha-resumed"
game --player BETA --statdump "$work/beta-resumed"
[ "$(state "$work/alpha-played")" = "$(state "$work/alpha-resumed")" ] ||
    fail "ALPHA resumed another game: $(state "$work/alpha-resumed")"
[ "$(state "$work/beta-played")" = "$(state "$work/beta-resumed")" ] ||
    fail "BETA resumed another game: $(state "$work/beta-resumed")"

# A second copy of the game on the same save folder says so and touches nothing.
before=$(cd "$work/data/save" && ls -l --time-style=+%s.%N && md5sum ./*)
exec 9<"$work/data/save"
flock -n 9 || fail "the save folder is locked already"
if game --player ALPHA --clicks "$here/strategy-novice.clicks" 2>"$work/second"; then
    fail "a second copy played"
fi
grep -q "already running" "$work/second" || fail "a second copy: $(cat "$work/second")"
exec 9<&-
[ "$before" = "$(cd "$work/data/save" && ls -l --time-style=+%s.%N && md5sum ./*)" ] ||
    fail "a second copy changed the saved files"

# A first start headless without a script sets up a game and ends.
rm -rf "$work/data/save"
if timeout 60 "$bin/pelloria" --headless --data "$work/data" 2>"$work/first"; then
    grep -q -- "--clicks" "$work/first" || fail "a first start says nothing: $(cat "$work/first")"
else
    fail "a first start without a script: status $?"
fi

# Names that are no plain files: refused with status 2 at once.
mkfifo "$work/pipe"
mkdir -p "$work/folder"
for args in "--replay $work/pipe" "--replay $work/folder" "--statdump $work/pipe" \
    "--clicks $work/pipe"; do
    # shellcheck disable=SC2086
    status=0
    timeout 10 "$bin/pelloria" --headless --data "$work/data" $args 2>"$work/err" || status=$?
    [ "$status" = 2 ] || fail "$args: status $status"
    grep -q "is not a plain file" "$work/err" || fail "$args: $(cat "$work/err")"
done

[ "$failures" = 0 ] && echo "the saved games hold"
exit "$failures"
