#!/bin/bash
# What the game holds and spends in a real window under Xvfb (dummy audio
# driver): through the intro, a game with shots, every dialog of the
# screen's buttons opened and closed; then peak and steady resident memory
# (VmHWM, VmRSS) and where it goes, and each thread's share of a core and
# its wake-ups a second, the median of ROUNDS spans of WAIT_SECONDS each (3
# and 20 by default), in the scenarios SCENARIOS names (all by default): on
# and off, waiting for a shot in Strategy with music on and with music off;
# paused, an Arcade game paused (right button) with music off; shots,
# Strategy with music off and a click on the field every 0.7 s (spans of at
# most 10 s). Takes about six minutes. SHOTS=FOLDER keeps a picture of the
# screen after each.
#   bench/memory.sh [BUILD]      (default: build)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
wait_seconds=${WAIT_SECONDS:-20}
rounds=${ROUNDS:-3}
scenarios=${SCENARIOS:-on off paused shots}
source "$(dirname "$0")/xvfb.sh"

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

# Every thread's run time so far in nanoseconds and the times it was put on
# a processor (schedstat's first and third fields: exact, where /proc's stat
# counts whole clock ticks of 10 ms), one "tid name nanoseconds runs" line
# each, after a line with the wall clock.
sample() { # pid
    date +%s%N
    local task
    for task in /proc/"$1"/task/*; do
        printf '%s %s %s\n' "${task##*/}" "$(tr ' ' _ <"$task/comm")" \
            "$(cut -d' ' -f1,3 "$task/schedstat" 2>/dev/null || echo 0 0)"
    done
}

# Every thread's share of a core and its wake-ups a second over `rounds`
# spans of the given seconds one after the other: the median of the spans
# per thread and for the whole program, then the whole program's share in
# each span.
threads() { # pid seconds
    local pid=$1 span=$2 round
    sample "$pid" >"$work/sample.0"
    for round in $(seq 1 "$rounds"); do
        sleep "$span"
        sample "$pid" >"$work/sample.$round"
    done
    for round in $(seq 1 "$rounds"); do
        # A thread born during the span counts from 0.
        awk -v round="$round" '
            FNR == 1 { if (NR == 1) start = $1; else wall = $1 - start; next }
            NR == FNR { used[$1] = $3; runs[$1] = $4; next }
            {
                share = ($3 - used[$1]) * 100 / wall
                whole += share
                if (share > 0) printf "%d %s %.3f %.1f\n", round, $2, share, ($4 - runs[$1]) * 1e9 / wall
            }
            END { printf "%d %s %.3f 0\n", round, "whole_program", whole }' \
            "$work/sample.$((round - 1))" "$work/sample.$round"
    done | awk -v rounds="$rounds" '
        { share[$2, $1] += $3; wakes[$2, $1] += $4; names[$2] = 1; list[$2] = list[$2] " " $3 }
        function median(table, name,   i, j, v, t) {
            for (i = 1; i <= rounds; i++) v[i] = ((name, i) in table) ? table[name, i] : 0
            for (i = 1; i <= rounds; i++) for (j = i + 1; j <= rounds; j++)
                if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
            return rounds % 2 ? v[(rounds + 1) / 2] : (v[rounds / 2] + v[rounds / 2 + 1]) / 2
        }
        END {
            for (name in names) if (name != "whole_program")
                printf "    %-16s %6.3f %%, %6.1f wake-ups a second\n", name, median(share, name),
                    median(wakes, name)
            printf "    %-16s %6.3f %% of a core (median of %d;%s)\n", "whole program",
                median(share, "whole_program"), rounds, list["whole_program"]
        }'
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
    # The last list in the report, its first nine lines (head would cut the
    # pipe, which pipefail takes for a failure).
    awk '/^Pictures:/ { block = ""; lines = 0 }
        /^Pictures:/, /smaller sheets/ { if (++lines <= 9) block = block "    " $0 "\n" }
        END { printf "%s", block }' "$1"
    echo "  pictures at the costliest opening:"
    awk '/^opened / { name = $0 }
        /^Pictures:/ { kb = $2 + $6; if (kb > most) { most = kb; best = name " (" $0 ")" } }
        END { print "    " best }' "$1"
}

memory() { grep -E "^(VmHWM|VmRSS)" "/proc/$1/status" | awk '{printf "  %s %.1f MB\n", $1, $2 / 1024}'; }

# A click on the field every 0.7 s for the given seconds: a player shooting
# as fast as the balls come. The targets are where the runner's aim finder
# shoots on a new player's first board (always the same), so that the board
# bursts and falls and stays in play.
targets=(
    "12 60" "228 60" "412 60" "520 200" "448 60" "12 200" "12 200" "456 60" "220 60" "168 60"
    "192 60" "72 60" "12 60" "412 60" "344 60" "312 60" "128 60" "104 440" "364 60" "500 200"
    "376 60" "380 60" "132 440" "464 60" "536 60" "92 60" "424 60" "124 60" "220 60" "136 440"
    "516 60" "196 60" "64 60" "100 60" "96 60" "244 60" "92 60" "456 60" "68 60" "276 60" "396 60"
    "224 60" "268 60" "28 60" "240 60" "448 60" "456 60" "92 60" "464 340" "388 60" "64 60" "92 60"
    "120 60" "252 60" "92 60" "224 60" "184 60" "124 60" "412 60" "208 60" "300 60" "180 60"
    "360 60" "160 60" "28 60" "348 60" "540 60" "336 60" "196 60" "548 60" "100 60" "60 60"
    "256 60" "316 60" "12 200" "92 60" "480 60" "352 60" "412 60" "28 60" "188 60" "156 60"
    "364 60" "68 200" "396 60" "128 60" "104 340" "184 60" "156 60" "320 60" "320 60" "240 60"
    "480 60" "12 60" "124 60" "352 60" "64 60" "12 60" "352 60" "12 60" "156 60" "184 60" "484 60"
    "320 60" "12 60" "180 60" "128 60" "156 60" "152 60" "352 60" "180 60" "252 60" "152 60"
    "412 60" "208 60" "380 60" "300 60" "164 60" "456 60" "360 60" "252 60" "252 60" "348 60"
    "36 60" "380 60" "92 340" "100 60" "504 60" "268 60" "128 60" "12 60" "420 60" "12 60" "160 60"
    "180 60" "104 60" "12 60" "364 60" "160 60" "216 60" "24 60"
)
shoot() { # seconds
    local end=$((SECONDS + $1)) target
    for target in "${targets[@]}"; do
        [ "$SECONDS" -lt "$end" ] || break
        # shellcheck disable=SC2086
        click $target
        sleep 0.7
    done
}

run() { # label music mode what (wait, pause or shots)
    make_player "$2" "$3"
    PELLORIA_PICTURE_REPORT=1 "$build/bin/pelloria" --data "$work/data" >"$work/game.log" 2>&1 &
    local game=$!
    window=$(xdotool search --sync --onlyvisible --name Pelloria | head -1)
    sleep 1
    click 200 200 # loaded: the click ends the intro
    sleep 3
    # Shooting starts on the first board; the others first go through a game
    # and the dialogs.
    [ "$4" = shots ] || through_the_game
    echo "== $1"
    local shooter='' span=$wait_seconds
    case $4 in
    pause)
        click 300 300 3 # the right button pauses Arcade
        sleep 1
        echo "  paused, over $wait_seconds s:"
        ;;
    shots)
        # Spans of at most 10 s: 30 s of shots stay within the one game.
        span=$((wait_seconds < 10 ? wait_seconds : 10))
        shoot $((span * rounds + 1)) &
        shooter=$!
        sleep 0.5
        echo "  a shot every 0.7 s, over $span s:"
        ;;
    *) echo "  waiting for a shot, over $wait_seconds s:" ;;
    esac
    threads "$game" "$span"
    [ -z "$shooter" ] || wait "$shooter"
    [ -z "${SHOTS:-}" ] || xwd -root -silent >"$SHOTS/$4-$2.xwd"
    memory "$game"
    echo "  resident memory by kind:"
    where "$game"
    # Asked to close, the game writes its report with the pixels it holds.
    kill "$game" 2>/dev/null || true
    wait "$game" 2>/dev/null || true
    pictures "$work/data/Report.html"
}

# Three shots, then every dialog of the screen's buttons opened and closed.
through_the_game() {
    for x in 150 290 430; do
        click "$x" 300
        sleep 2.5
    done
    for button in "678 80" "740 122" "710 40" "686 268" "738 207"; do
        # shellcheck disable=SC2086
        click $button
        sleep 1.5
        key Escape
        sleep 1
    done
    xdotool mousemove --window "$window" 400 590
    sleep 3
}

window=
click() { xdotool mousemove --window "$window" "$1" "$2" click "${3:-1}"; }
key() { xdotool mousemove --window "$window" 400 590 key "$1"; }

for scenario in $scenarios; do
    case $scenario in
    on) run "music on, Strategy" 1 0 wait ;;
    off) run "music off, Strategy" 0 0 wait ;;
    paused) run "music off, Arcade paused" 0 1 pause ;;
    shots) run "music off, Strategy, shooting" 0 0 shots ;;
    *) echo "unknown scenario $scenario (on, off, paused, shots)" >&2 && exit 2 ;;
    esac
done
