#!/bin/sh
# Headless clients play online Versus through pelloria-results: two play a
# match made by code to its end and write the same line, two meet by quick
# match, and a client killed mid-match leaves the other the winner within 15 s.
# The server keeps each match's record: fetched from it, the record replays to
# the line both players wrote, and each player kept the same record.
# Reconnection and lies are tested on the channel itself (test_online).
# Usage: online-match.sh BIN_DIR
set -eu
bin=$1
. "$(dirname "$0")/match-record.sh"
work=$(mktemp -d)
servers=""
trap 'kill $servers 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
# The players' save folder (--data), where each keeps its matches' records.
mkdir home

# Starts a result server playing Versus SPEED times the game's pace: NAME SPEED;
# sets address to its Versus address.
serve() {
    start_server "$1" "$work/$1.sqlite" "$2"
}
# Fifty times the game's pace, so that a whole match takes seconds.
serve fast 50
fast=$address
fastweb=$web
# The game's own pace for the match whose player is killed: at fifty times it
# could end before the kill, or the one left could bury its own board in the
# ten seconds it waits.
serve paced 1
paced=$address
pacedweb=$web
[ -n "$fast" ] && [ -n "$paced" ] || { echo "no Versus address: $(cat fast.log paced.log)"; exit 1; }
url=$fast

fail() {
    echo "FAIL: $*"
    for f in *.out *.err *.json; do [ -f "$f" ] && { echo "--- $f"; cat "$f"; }; done
    exit 1
}

# Starts a client: NAME MATCH STRENGTH; its output in NAME.out, its line in NAME.json.
client() {
    "$bin/pelloria" --headless --online "$url" --match "$2" --as "$3" --player "$1" \
        --statdump "$work/$1.json" \
        --data "$work/home" >"$1.out" 2>"$1.err" &
}

# The code comes on the first line.
code_of() {
    for _ in $(seq 100); do
        [ -s "$1.out" ] && head -n 1 "$1.out" && return
        sleep 0.1
    done
}

client ALICE new master
alice=$!
code=$(code_of ALICE)
echo "$code" | grep -Eq '^[A-Z2-9]{5}$' || fail "no code: '$code'"
client BOB "$code" novice
bob=$!
client CAROL quick easy
carol=$!
sleep 0.3
client DAVE quick expert
dave=$!
url=$paced
client ERIN new expert
erin=$!
code=$(code_of ERIN)
client FRANK "$code" expert
frank=$!

sleep 3
kill -9 $frank
killed=$(date +%s)
wait $erin || fail "ERIN did not finish"
[ $(($(date +%s) - killed)) -le 15 ] || fail "the win came later than 15 s after the kill"
# FRANK's board stays in play while he is away: ERIN may bury it before the ten seconds are up.
grep -Eq '"winner":"a","why":"(left|buried)"' ERIN.json || fail "ERIN did not win after FRANK left"

for pid in $alice $bob $carol $dave; do
    wait $pid || fail "a client ended with an error"
done
cmp ALICE.json BOB.json || fail "ALICE and BOB wrote different results"
cmp CAROL.json DAVE.json || fail "CAROL and DAVE wrote different results"
grep -Eq '"a":"ALICE","b":"BOB","winner":"[ab]","why":"(cleared|buried)"' ALICE.json ||
    fail "no result: $(cat ALICE.json)"
# Whoever reached the queue first plays as a: on a busy machine the 0.3 s
# between the two starts does not decide that.
grep -Eq '"a":"(CAROL","b":"DAVE|DAVE","b":"CAROL)"' CAROL.json || fail "quick match did not pair CAROL and DAVE"
[ "$(wc -l <ALICE.json)" = 1 ] || fail "more than one line"

replays ALICE "$fastweb"
replays CAROL "$fastweb"
replays ERIN "$pacedweb"
kept BOB DAVE
echo "online matches played: $(cat ALICE.json)"
