#!/bin/bash
# A game window plays an online Versus match of three through a local
# pelloria-results, against two headless clients: CARL's client makes the match
# for three and prints its code, ALICE's window and DORA's client join with it.
# PELLORIA_ONLINE_AIM lets a computer strength aim for the window's player; the
# shots still go from the window as aims only. The window must show both other
# boards moving in its panel, and the three must end with the same table.
# Usage: online-many-test.sh BIN_DIR DATA_DIR
source "$(dirname "$0")/setup.sh" "$1" "$2" ALICE
"$bin/pelloria-save" decode "$options" |
    sed -E 's/(FullScreen *= *)[0-9]+/\10/; s/(FastSpeed *= *)[0-9]+/\18/' >"$work/options.txt"
"$bin/pelloria-save" encode "$work/options.txt" "$options"

servers=
trap 'kill $servers 2>/dev/null || true; [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT
fail() { echo "online-many-test: $*" >&2; cat "$work"/*.err >&2 2>/dev/null; exit 1; }
cd "$work"
source "$(dirname "$0")/../server/match-record.sh"
# Four times the game's pace, as in the match of two windows.
start_server server "$work/results.sqlite" 4

# A headless player: NAME MATCH STRENGTH [PLAYERS].
client() {
    "$bin/pelloria" --headless --online "$address" --match "$2" --as "$3" --player "$1" \
        ${4:+--players "$4"} --statdump "$work/$1.json" >"$work/$1.out" 2>"$work/$1.err" &
}
client CARL new easy 3
carl=$!
for _ in $(seq 100); do
    [ -s "$work/CARL.out" ] && break
    sleep 0.1
done
code=$(head -n 1 "$work/CARL.out" 2>/dev/null || true)
echo "$code" | grep -Eq '^[A-Z2-9]{5}$' || fail "no code: '$code'"

# ALICE's window on a screen of its own; a picture of it while the match is under
# way (mid) and at its end (end).
on_virtual_screen 1024x768x24 bash -c '
    set -euo pipefail
    bin="$1"; work="$2"; url="$3"; code="$4"
    export PELLORIA_ONLINE_AIM=master
    source "$5" "online-many-test (ALICE)"
    start_wm
    start_game --online "$url" --match "$code" --player ALICE --statdump "$work/ALICE.json"
    game_screen() { centred 800 600 || { xdotool key --window "$window" Up; false; }; }
    within 20 game_screen || fail "the intro did not end"
    # Once DORA is in too, the two other boards stand small side by side in the
    # panel, each with its name under it; then they move.
    shot start
    left="590 380 91 84"; right="698 380 91 84"
    within 20 changed start $left 1 100 mid || fail "the other boards did not show"
    within 20 changed mid $left 1 100 left-moved || fail "the first other board did not move"
    within 20 changed mid $right 1 100 right-moved || fail "the second other board did not move"
    within 90 test -s "$work/ALICE.json" || { shot stuck; fail "the match did not end"; }
    sleep 2
    shot end
' many "$bin" "$work" "$address" "$code" "$display" &
alice=$!
client DORA "$code" easy
dora=$!
status=0
wait "$alice" || status=1
wait "$carl" || status=1
wait "$dora" || status=1
for picture in mid end; do
    [ -f "$work/$picture.xwd" ] &&
        "$bin/e2e-check-screenshot" --png "$work/$picture.xwd" "$work/ALICE-$picture.png"
done
[ -n "${KEEP_PICTURES:-}" ] && cp "$work"/*.png "$KEEP_PICTURES"/ 2>/dev/null
[ "$status" = 0 ] || fail "a player did not finish"
for name in ALICE CARL DORA; do
    [ "$(wc -l <"$work/$name.json")" = 1 ] || fail "$name wrote no single line"
    table_of "$work/$name" >"$work/$name.table"
done
cmp "$work/ALICE.table" "$work/CARL.table" || fail "ALICE and CARL wrote different tables"
cmp "$work/ALICE.table" "$work/DORA.table" || fail "ALICE and DORA wrote different tables"
rows=$(grep -o '{"place":' "$work/ALICE.json" | wc -l)
[ "$rows" = 3 ] || fail "a table of $rows rows for three players: $(cat "$work/ALICE.json")"
grep -q "\"online\":\"$code\"" "$work/ALICE.json" || fail "not our match: $(cat "$work/ALICE.json")"
echo "online-many-test: $(cat "$work/ALICE.json")"
