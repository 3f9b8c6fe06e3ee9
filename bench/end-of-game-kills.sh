#!/bin/bash
# kill -9 aimed at the end of games: each round plays a scripted game to its
# end on the headless runner, kills it 0-100 ms after its statistics line
# (written as the game ends) appears, and looks at what the disk holds. The
# end of a game counts only as a whole: either the game is still kept
# unfinished (no new row, no new Versus result) or it has its row (or its
# result in the record) and is kept no more; never both, never neither.
# Run by hand: bench/end-of-game-kills.sh [ROUNDS_PER_MODE] [BIN_DIR] [DATA_DIR]
set -euo pipefail
rounds="${1:-30}"
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${2:-$root/build/bin}"
data="${3:-$root/build/data}"
scripts="$root/tests/regress"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$data" "$work/pack"
rm -rf "$work/pack/save"
player=KILLED

entries() { "$bin/pelloria-save" entries "$1" 2>/dev/null || true; }
value() { # file key: the value stored under the key, or empty
    entries "$1" | awk -F'\t' -v key="$2" '$1 == key { print $2; exit }'
}
rows() { # the table's rows (each ends in an escaped line feed)
    local table
    table=$(value "$1/save/sv.dat" Game.Scores.Table)
    { grep -o '\\n' <<<"$table" || true; } | wc -l
}
matches() { # Versus results of every strength, won and lost
    local options="$1/save/sv_$player.dat" sum=0 n
    for n in $(value "$options" Game.Versus.Wins) $(value "$options" Game.Versus.Losses); do
        [[ "$n" =~ ^-?[0-9]+$ ]] && sum=$((sum + n))
    done
    echo "$sum"
}
# The kept game is the one that ended: not marked as ended, and with a score
# or shots in it (a new game has neither before its first shot; Versus counts
# the first ball loaded as a shot).
kept_old() { # folder record
    local options="$1/save/sv_$player.dat" flag score shots
    flag=$(value "$options" Game.CurrGame.NewGameNeeded | tr -dc '0-9')
    score=$(value "$options" "$2.Score")
    shots=$(value "$options" "$2.Shots")
    if [ "${flag:-0}" = 0 ] && { [ "${score:-0}" -gt 0 ] || [ "${shots:-0}" -gt 1 ]; }; then
        echo 1
    else
        echo 0
    fi
}
state() { # folder record: what the player's file holds of the kept game
    local options="$1/save/sv_$player.dat"
    echo "ended $(value "$options" Game.CurrGame.NewGameNeeded), score $(value "$options" "$2.Score"), shots $(value "$options" "$2.Shots")"
}
results() { # folder mode: rows, or Versus results
    if [ "$2" = versus ]; then matches "$1"; else rows "$1"; fi
}

# A folder where the player has played once, with "keep game" ticked.
template() { # mode level
    local folder="$work/template-$1"
    cp -r "$work/pack" "$folder"
    printf '288 120\n' >"$work/one.clicks"
    "$bin/pelloria" --headless --data "$folder" --player "$player" --mode "$1" --level "$2" \
        --clicks "$work/one.clicks" >/dev/null 2>&1
    local options="$folder/save/sv_$player.dat"
    "$bin/pelloria-save" decode "$options" | sed -E "s/(AutoSave *= *)[0-9]+/\11/" >"$work/o.txt"
    "$bin/pelloria-save" encode "$work/o.txt" "$options"
    echo "$folder"
}

kills=0 exited=0 lost=0 twice=0 checked=0
games=("strategy easy-ride strategy-easy-won.clicks GameOrig" \
    "arcade novice arcade-novice-paused-won.clicks GameTime" \
    "sniper easy-ride sniper-easy-won.clicks GameSniper" \
    "versus expert versus-expert-won.clicks GameVersus")
for game in "${games[@]}"; do
    [[ -z "${MODES:-}" || " $MODES " == *" ${game%% *} "* ]] || continue
    read -r mode level clicks record <<<"$game"
    base=$(template "$mode" "$level")
    before=$(results "$base" "$mode")
    # The whole run once, unkilled: the game ends with its result.
    rm -rf "$work/run" && cp -r "$base" "$work/run"
    "$bin/pelloria" --headless --data "$work/run" --player "$player" --mode "$mode" --level "$level" \
        --clicks "$scripts/$clicks" --statdump "$work/line" >/dev/null 2>&1
    if [ "$(results "$work/run" "$mode")" != $((before + 1)) ] || [ "$(kept_old "$work/run" "$record")" = 1 ]; then
        echo "$mode: the unkilled run did not end with its result; nothing to measure"
        exit 1
    fi
    mode_kills=0
    for _ in $(seq 1 "$rounds"); do
        rm -rf "$work/run" "$work/line" && cp -r "$base" "$work/run"
        "$bin/pelloria" --headless --data "$work/run" --player "$player" --mode "$mode" \
            --level "$level" --clicks "$scripts/$clicks" --statdump "$work/line" >/dev/null 2>&1 &
        pid=$!
        while [ ! -s "$work/line" ] && kill -0 "$pid" 2>/dev/null; do sleep 0.001; done
        sleep "0.$(printf '%03d' $((RANDOM % 101)))"
        kill -9 "$pid" 2>/dev/null || true
        status=0
        { wait "$pid"; } 2>/dev/null || status=$?
        if [ "$status" = 137 ]; then
            kills=$((kills + 1)) mode_kills=$((mode_kills + 1))
        else
            exited=$((exited + 1))
        fi
        # The next start finishes what the kill cut short; what it reads is what counts.
        "$bin/pelloria" --headless --data "$work/run" --player "$player" --mode "$mode" \
            --level "$level" --statdump "$work/resumed" >/dev/null 2>&1 || true
        now=$(results "$work/run" "$mode")
        old=$(kept_old "$work/run" "$record")
        checked=$((checked + 1))
        if [ "$now" = "$before" ] && [ "$old" = 0 ]; then
            lost=$((lost + 1))
            echo "$mode: LOST: no result, and the game is kept no more (killed: $status; $(state "$work/run" "$record"))"
        elif [ "$now" != "$before" ] && [ "$old" = 1 ]; then
            twice=$((twice + 1))
            echo "$mode: BACK: the result is stored and the finished game comes back ($(state "$work/run" "$record"))"
        elif [ "$now" -gt $((before + 1)) ]; then
            twice=$((twice + 1))
            echo "$mode: TWICE: $((now - before)) results for one game"
        fi
    done
    echo "$mode: $mode_kills kills of $rounds rounds"
done
echo "kills $kills, runs that ended before their kill $exited, checked $checked:" \
    "lost results $lost, finished games back or counted twice $twice"
[ "$lost" = 0 ] && [ "$twice" = 0 ]
