#!/bin/bash
# The daily challenge's board comes from the date alone: two players, each
# with a save folder of their own, get the same board on one day and another
# board on another day; the recording keeps the day's seed, and a mode with
# no daily board is refused. Usage: daily.sh BIN_DIR DATA_DIR
source "$(dirname "$0")/setup.sh"
# The board's colours matter here, not how it is drawn: no picture is drawn.
unset PELLORIA_CHECK_DIRTY PELLORIA_CHECK_IDLE
export PELLORIA_SKIP_DRAWING=1
script="$here/sniper-three-shots.clicks" # three shots that cannot end the board

play() { # folder date -> statistics line
    local folder="$work/$1"
    [ -d "$folder" ] || { cp -r "$work/data" "$folder"; rm -rf "$folder/save"; }
    rm -f "$work/$1.$2"
    "$bin/pelloria" --headless --data "$folder" --player "P$1" --mode strategy --level novice \
        --daily "$2" --clicks "$script" --statdump "$work/$1.$2" >/dev/null
    cat "$work/$1.$2"
}
board() { sed -e 's/.*"board":\(\[[^]]*\]\).*/\1/'; }

first=$(play one 2026-12-13 | board)
second=$(play two 2026-12-13 | board)
other=$(play two 2026-12-14 | board)
[ -n "$first" ] || { echo "FAIL no board written"; failures=$((failures + 1)); }
[ "$first" = "$second" ] || { echo "FAIL two players got two boards on one day"; failures=$((failures + 1)); }
[ "$first" != "$other" ] || { echo "FAIL two days gave one board"; failures=$((failures + 1)); }

# The header after the tag and version: the seed, the daily origin (2) and the day.
recording="$work/two/save/GameOrig_Ptwo_curr.dat"
origin=$(od -An -tu4 -j20 -N8 "$recording" | tr -s ' ')
[ "$origin" = " 2 20261214" ] || { echo "FAIL the recording keeps '$origin', not the day"; failures=$((failures + 1)); }

status=0
"$bin/pelloria" --headless --data "$work/data" --mode arcade --daily 2026-12-13 \
    --clicks "$script" 2>/dev/null || status=$?
[ "$status" = 2 ] || { echo "FAIL Arcade has no daily board, yet status $status"; failures=$((failures + 1)); }

[ "$failures" = 0 ] && echo "the daily board follows the date alone"
exit "$failures"
