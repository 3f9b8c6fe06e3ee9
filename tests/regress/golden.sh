#!/bin/bash
# Every scripted game listed in games, and the replay of every one that
# ended, writes exactly the statistics lines kept under expected/; a
# difference is shown key by key. A replay must also end as its game did,
# and --verify (the recording on the rules alone) as its replay.
# Usage: golden.sh BIN_DIR DATA_DIR [--update] [NAME...]
# With names, only those games. With --update the lines written become the
# expected ones (make regress-update): only on purpose, saying in the commit
# why the game's behaviour changed.
source "$(dirname "$0")/setup.sh"
# Drawing every frame whole to check the changed rectangles costs eighteen
# times the run; the shorter games of run.sh and resume.sh keep that check.
unset PELLORIA_CHECK_DIRTY
shift 2
update=
if [ "${1:-}" = --update ]; then update=--update; shift; fi
only=" $* "
expected="$here/expected"
# What a replay is compared with its game on: everything but its own frames.
follows="result mode level score bonus shots left max_left colours colours_removed bursts falls
rows_pushed board winner computer_shots sent received computer_board"

record_name() {
    case "$1" in
    arcade) echo GameTime ;; sniper) echo GameSniper ;; versus) echo GameVersus ;;
    puzzle) echo GamePuzzle ;; *) echo GameOrig ;;
    esac
}

# The replay screen is the same in every game of a mode: the replay of the
# first game of each mode in games is drawn with the checks, the others skip
# drawing (their lines are the same either way) at a sixth of the cost.
replay_drawing() { # name mode -> the environment of its replay
    local first
    first=$(awk -v mode="$2" '$1 !~ /^#/ && $2 == mode { print $1; exit }' "$here/games")
    [ "$1" = "$first" ] || echo "PELLORIA_SKIP_DRAWING=1 PELLORIA_CHECK_IDLE="
}

check() { # label expected-file written-file
    if [ "$update" = --update ]; then
        cp "$3" "$2"
    elif [ ! -f "$2" ]; then
        echo "FAIL $1: no expected lines in $2 (make regress-update)"; failures=$((failures + 1))
    elif ! "$bin/regress_statdiff" "$1" "$2" "$3"; then
        failures=$((failures + 1))
    fi
}

while read -r name mode level puzzle; do
    [ -z "$name" ] || [ "${name:0:1}" = "#" ] && continue
    [ "$only" = "  " ] || [[ "$only" == *" $name "* ]] || continue
    rm -rf "$work/data/save" "$work/$name".*
    # shellcheck disable=SC2086
    "$bin/pelloria" --headless --data "$work/data" --player REGRESS --mode "$mode" --level "$level" \
        ${puzzle:+--puzzle-level $puzzle} --clicks "$here/$name.clicks" --statdump "$work/$name.game" ||
        { echo "FAIL $name: the run failed"; failures=$((failures + 1)); continue; }
    check "$name" "$expected/$name.jsonl" "$work/$name.game"
    replay="$work/data/save/$(record_name "$mode")_REGRESS_repl.dat"
    [ -f "$replay" ] || continue
    # shellcheck disable=SC2046
    env $(replay_drawing "$name" "$mode") "$bin/pelloria" --headless --data "$work/data" \
        --replay "$replay" --statdump "$work/$name.replay" ||
        { echo "FAIL $name: the replay failed"; failures=$((failures + 1)); continue; }
    check "$name replay" "$expected/$name.replay.jsonl" "$work/$name.replay"
    # The rules alone, with no window objects, play the recording as the replay did.
    "$bin/pelloria" --headless --verify "$replay" --statdump "$work/$name.verify" ||
        { echo "FAIL $name: --verify failed"; failures=$((failures + 1)); continue; }
    # shellcheck disable=SC2086
    "$bin/regress_statdiff" "$name --verify against its replay" "$work/$name.replay" \
        "$work/$name.verify" $follows || failures=$((failures + 1))
    # A Marathon recording holds its last level only, played from the first.
    if [ "$mode" != marathon ] || [ "$(wc -l <"$work/$name.game")" = 1 ]; then
        tail -n 1 "$work/$name.game" >"$work/$name.last"
        # shellcheck disable=SC2086
        "$bin/regress_statdiff" "$name replay against its game" "$work/$name.last" \
            "$work/$name.replay" $follows || failures=$((failures + 1))
    fi
done <"$here/games"

[ "$failures" = 0 ] && echo "every scripted game wrote its expected lines"
exit "$failures"
