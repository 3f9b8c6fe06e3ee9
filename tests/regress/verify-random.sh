#!/bin/bash
# Random recordings of every mode and level (row events, pauses that cost the
# waiting ball, both sides of Versus) play alike on the rules alone
# (--verify) and watched (--replay): the same result, score, bonus, shots,
# misses and boards. With "hostile" instead of a count: damaged and hostile
# files are refused with status 2 or played, never a crash.
# Usage: verify-random.sh BIN_DIR DATA_DIR [COUNT [FIRST_SEED] | hostile]
source "$(dirname "$0")/setup.sh"
# Only the statistics lines are compared: the golden games check the pictures.
unset PELLORIA_CHECK_DIRTY PELLORIA_CHECK_IDLE
export PELLORIA_SKIP_DRAWING=1
count="${3:-150}"
first="${4:-1}"
[ "$count" = hostile ] && count=0
follows="result mode level level_number score bonus shots left max_left colours colours_removed
bursts falls rows_pushed board winner computer_shots sent received computer_board"

for ((i = first; i < first + count; i++)); do
    mode=$((i % 5)) level=$(((i / 5) % 4))
    rec="$work/rec$i.dat"
    "$bin/regress_randomrec" "$rec" "$mode" "$level" "$i"
    "$bin/pelloria" --headless --data "$work/data" --replay "$rec" --statdump "$work/$i.replay" \
        >/dev/null || { echo "FAIL seed $i: the replay failed"; failures=$((failures + 1)); continue; }
    "$bin/pelloria" --headless --verify "$rec" --statdump "$work/$i.verify" ||
        { echo "FAIL seed $i: --verify failed"; failures=$((failures + 1)); continue; }
    # shellcheck disable=SC2086
    "$bin/regress_statdiff" "seed $i (mode $mode, level $level)" "$work/$i.replay" \
        "$work/$i.verify" $follows || failures=$((failures + 1))
    rm -f "$rec" "$work/$i".*
done

if [ "${3:-}" != hostile ]; then
    [ "$failures" = 0 ] && echo "--verify and --replay agree on $count random recordings"
    exit "$failures"
fi

# Hostile files: cut short, flipped, random bytes, a header alone, too many records.
hostile() { # label file expected-status...
    local label="$1" file="$2" status=0
    shift 2
    "$bin/pelloria" --headless --verify "$file" --statdump "$work/hostile.out" 2>/dev/null || status=$?
    for ok in "$@"; do [ "$status" = "$ok" ] && return; done
    echo "FAIL $label: --verify ended with status $status"; failures=$((failures + 1))
}
"$bin/regress_randomrec" "$work/good.dat" 1 3 7
head -c 11 "$work/good.dat" >"$work/short.dat"
hostile "a header cut short" "$work/short.dat" 2
head -c 16 "$work/good.dat" >"$work/header.dat"
hostile "a header alone" "$work/header.dat" 0
hostile "no such file" "$work/missing.dat" 2
hostile "a folder" "$work" 2
head -c 4000 /dev/urandom >"$work/noise.dat"
hostile "random bytes" "$work/noise.dat" 2
for cut in 17 301 999; do
    head -c "$cut" "$work/good.dat" >"$work/cut.dat"
    hostile "cut after $cut bytes" "$work/cut.dat" 0
done
for seed in 1 2 3 4 5 6 7 8; do
    { head -c 16 "$work/good.dat"; head -c 3000 /dev/urandom; } >"$work/flip.dat"
    hostile "random records $seed" "$work/flip.dat" 0
done
{ head -c 16 "$work/good.dat"; head -c 1000100 /dev/zero; } >"$work/huge.dat"
hostile "more records than the cap" "$work/huge.dat" 2

[ "$failures" = 0 ] && echo "--verify refuses or plays every hostile file"
exit "$failures"
