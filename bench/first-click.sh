#!/bin/bash
# Start to a game in play: the real program in a real window under Xvfb,
# one click on the intro once its window stands in the middle of the screen
# (a quick player), and the time until the window has the game screen's
# size. Five runs; prints each and the median.
#   bench/first-click.sh [BUILD]      (default: build)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${RUNS:-5}
source "$(dirname "$0")/xvfb.sh"

# A player made by a headless run, so that the start is not a first start.
mkdir -p "$work/data"
cp -r "$build/data/." "$work/data/"
rm -rf "$work/data/save"
: >"$work/none.clicks"
"$build/bin/pelloria" --headless --data "$work/data" --player Measure \
    --clicks "$work/none.clicks" >/dev/null 2>&1

now() { date +%s%N; }
times=()
for _ in $(seq "$runs"); do
    start=$(now)
    "$build/bin/pelloria" --data "$work/data" >/dev/null 2>&1 &
    game=$!
    window=$(xdotool search --sync --onlyvisible --name Pelloria | head -1)
    until [ "$(xdotool getwindowgeometry --shell "$window" | grep -c -E '^(X=312|Y=184)$')" = 2 ]; do
        sleep 0.01
    done
    xdotool mousemove --window "$window" 200 200 click 1
    until [ "$(xdotool getwindowgeometry --shell "$window" | grep -c -E '^(WIDTH=800|HEIGHT=600)$')" = 2 ]; do
        sleep 0.01
    done
    ms=$((($(now) - start) / 1000000))
    times+=("$ms")
    echo "start to the game screen with one click: $ms ms"
    kill "$game"
    wait "$game" 2>/dev/null || true
done
median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
echo "median of $runs: $median ms"
