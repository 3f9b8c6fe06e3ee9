#!/bin/bash
# What the game holds and spends in a real window under Xvfb (dummy audio
# driver): through the intro, a game with shots, every dialog of the
# screen's buttons opened and closed; then peak and steady resident memory
# (VmHWM, VmRSS) and where it goes, and the share of a core over a wait for
# a shot, per thread. Runs with music on and with music off, then paused
# (Arcade, right button). Takes about three minutes.
#   bench/memory.sh [BUILD]      (default: build)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
wait_seconds=${WAIT_SECONDS:-20}
source "$(dirname "$0")/xvfb.sh"
hz=$(getconf CLK_TCK)

# A player made by a headless run, windowed, with the music as asked.
make_player() { # music (0 or 1) mode (0 Strategy, 1 Arcade)
    rm -rf "$work/data"
    mkdir -p "$work/data"
    cp -r "$build/data/." "$work/data/"
    rm -rf "$work/data/save" "$work/data/Report.html"
    : >"$work/none.clicks"
    "$build/bin/pelloria" --headless --data "$work/data" --player Measure --mode "$2" \
        --clicks "$work/none.clicks" >/dev/null 2>&1
    local options="$work/data/save/sv_Measure.dat"
    "$build/bin/pelloria-save" decode "$options" |
        sed -E "s/(FullScreen *= *)[0-9]+/\10/; s/(MusicOn *= *)[0-9]+/\1$1/" >"$work/options.txt"
    "$build/bin/pelloria-save" encode "$work/options.txt" "$options"
}

# Every thread's share of a core over the given seconds.
threads() { # pid seconds
    local pid=$1 span=$2 task
    declare -A before
    for task in /proc/"$pid"/task/*; do
        before[$task]=$(awk '{print $14 + $15}' "$task/stat")
    done
    sleep "$span"
    local total=0 used name
    for task in /proc/"$pid"/task/*; do
        [ -n "${before[$task]:-}" ] || continue
        used=$(($(awk '{print $14 + $15}' "$task/stat") - before[$task]))
        total=$((total + used))
        name=$(cat "$task/comm")
        [ "$used" -gt 0 ] && printf '    %-16s %5s %%\n' "$name" "$(echo "scale=2; $used * 100 / $hz / $span" | bc)"
    done
    printf '    %-16s %5s %% of a core\n' "whole program" "$(echo "scale=2; $total * 100 / $hz / $span" | bc)"
}

# Resident memory by kind of mapping, in MB.
where() { # pid
    awk '
        /^[0-9a-f]+-[0-9a-f]+ / {
            name = $6
            if (name == "" || name ~ /^\[(heap|anon)/) kind = "heap and anonymous"
            else if (name ~ /\.so/) kind = "shared libraries"
            else if (name ~ /^\[stack/) kind = "stack"
            else if (name ~ /pelloria$/) kind = "program"
            else if (name ~ /^\//) kind = "other files"
            else kind = "other"
        }
        /^Rss:/ { rss[kind] += $2 }
        END { for (k in rss) printf "    %-20s %6.1f MB\n", k, rss[k] / 1024 }' "/proc/$1/smaps" | sort
    awk '/^[0-9a-f]+-[0-9a-f]+ / { name = $6 } /^Rss:/ && name ~ /\.so/ { rss[name] += $2 }
        END { for (n in rss) printf "%d %s\n", rss[n], n }' "/proc/$1/smaps" | sort -rn | head -5 |
        awk '{ n = split($2, p, "/"); printf "      %-28s %6.1f MB\n", p[n], $1 / 1024 }'
}

# The pictures the report lists when the game closed (waiting for a shot),
# and at the opening of the window object that held the most.
pictures() { # report
    [ -f "$1" ] || return 0
    echo "  pictures waiting for a shot (the largest holders):"
    awk '/^Pictures:/ { block = "" } /^Pictures:/, /smaller sheets/ { block = block "    " $0 "\n" }
        END { printf "%s", block }' "$1" | head -9
    echo "  pictures at the costliest opening:"
    awk '/^opened / { name = $0 }
        /^Pictures:/ { kb = $2 + $6; if (kb > most) { most = kb; best = name " (" $0 ")" } }
        END { print "    " best }' "$1"
}

memory() { grep -E "^(VmHWM|VmRSS)" "/proc/$1/status" | awk '{printf "  %s %.1f MB\n", $1, $2 / 1024}'; }

run() { # label music mode
    make_player "$2" "$3"
    PELLORIA_PICTURE_REPORT=1 "$build/bin/pelloria" --data "$work/data" >"$work/game.log" 2>&1 &
    local game=$!
    local window
    window=$(xdotool search --sync --onlyvisible --name Pelloria | head -1)
    click() { xdotool mousemove --window "$window" "$1" "$2" click "${3:-1}"; }
    key() { xdotool mousemove --window "$window" 400 590 key "$1"; }
    sleep 1
    click 200 200 # loaded: the click ends the intro
    sleep 3
    for x in 150 290 430; do # three shots
        click "$x" 300
        sleep 2.5
    done
    for button in "678 80" "740 122" "710 40" "686 268" "738 207"; do # every dialog
        # shellcheck disable=SC2086
        click $button
        sleep 1.5
        key Escape
        sleep 1
    done
    xdotool mousemove --window "$window" 400 590
    sleep 3
    echo "== $1"
    if [ "$3" = 1 ]; then
        click 300 300 3 # the right button pauses Arcade
        sleep 1
        echo "  paused, over $wait_seconds s:"
    else
        echo "  waiting for a shot, over $wait_seconds s:"
    fi
    threads "$game" "$wait_seconds"
    memory "$game"
    echo "  resident memory by kind:"
    where "$game"
    # Asked to close, the game writes its report with the pixels it holds.
    kill "$game" 2>/dev/null || true
    wait "$game" 2>/dev/null || true
    pictures "$work/data/Report.html"
}

run "music on, Strategy" 1 0
run "music off, Strategy" 0 0
run "music off, Arcade paused" 0 1
