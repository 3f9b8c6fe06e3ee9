#!/bin/bash
# What drawing costs in a real window under Xvfb: share of one core used by
# the program and by the X server, for the scene with 200 and 12 moving
# sprites, the scene with nothing moving, and the game itself (waiting for a
# shot, a turn after a shot, then six shots in a row, with their bursts and
# falls). Takes about two minutes.
#   bench/frame-cost.sh [BUILD]      (default: build)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
seconds=${SECONDS_EACH:-10}
source "$(dirname "$0")/xvfb.sh"

hz=$(getconf CLK_TCK)
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

percent() { echo "scale=2; ($2 - $1) * 100 / $hz / $3" | bc; }

# Prints the program's share of a core, its main thread's (the frame loop;
# the rest is sound and music), and the X server's, over the given seconds.
share() {
    local pid=$1 span=$2 a b ma mb xa xb
    a=$(ticks "$pid") ma=$(ticks "$pid/task/$pid") xa=$(ticks "$xvfb")
    sleep "$span"
    b=$(ticks "$pid") mb=$(ticks "$pid/task/$pid") xb=$(ticks "$xvfb")
    echo "program $(percent "$a" "$b" "$span") %," \
        "frame loop $(percent "$ma" "$mb" "$span") %," \
        "X server $(percent "$xa" "$xb" "$span") % of a core"
}

scene() {
    "$build/bin/pelloria-scene" "$@" &
    local pid=$!
    xdotool search --sync --onlyvisible --name "Pelloria scene" >/dev/null
    sleep 2
    echo "scene $*: $(share "$pid" "$seconds")"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}

[ -z "${GAME_ONLY:-}" ] && scene --sprites 200
[ -z "${GAME_ONLY:-}" ] && scene --sprites 12
[ -z "${GAME_ONLY:-}" ] && scene --idle

# The game: a player made by a headless run, then the real window.
mkdir -p "$work/data"
cp -r "$build/data/." "$work/data/"
rm -rf "$work/data/save"
: >"$work/none.clicks"
"$build/bin/pelloria" --headless --data "$work/data" --player Measure \
    --clicks "$work/none.clicks" >/dev/null 2>&1
"$build/bin/pelloria" --data "$work/data" >"$work/game.log" 2>&1 &
game=$!
window=$(xdotool search --sync --onlyvisible --name Pelloria | head -1)
sleep 12 # past the intro (8.5 s), the balls in place
[ -n "${SHOTS:-}" ] && xwd -root -silent >"$SHOTS/waiting.xwd"
echo "game, waiting for a shot: $(share "$game" "$seconds")"
xdotool mousemove --window "$window" 300 150 click 1
echo "game, a turn after a shot (3 s): $(share "$game" 3)"
[ -n "${SHOTS:-}" ] && xwd -root -silent >"$SHOTS/after.xwd"
# The same six shots every run (a new player's first board is always the
# same): where the demonstration's player aims next, each shot a burst.
(
    for target in "412 60" "456 60" "540 340" "12 440" "500 200" "516 340"; do
        sleep 1.4
        xdotool mousemove --window "$window" $target click 1
    done
) &
clicker=$!
echo "game, six shots with their bursts and falls (9 s): $(share "$game" 9)"
wait "$clicker"
[ -n "${SHOTS:-}" ] && xwd -root -silent >"$SHOTS/shots.xwd"
grep VmHWM "/proc/$game/status"
kill "$game"
wait "$game" 2>/dev/null || true
