#!/bin/sh
# Two result servers on one PostgreSQL database share the lobby: a match made
# on one is joined by its code through the other, and two players who asked
# the two servers for a quick match are paired, and a match of three made on
# one is joined through both. A player relayed to the server that does not
# hold its match loses the network mid-match and comes back within ten seconds
# through that server: the match goes on to its end. The players of each match
# write the same result and keep the same record, and the record of each match,
# fetched through the server that did not hold it, replays to that result.
# Skipped (77) where no PostgreSQL server can be started.
# Usage: online-shared.sh BIN_DIR
set -eu
bin=$1
. "$(dirname "$0")/match-record.sh"
cut_proxy=$(cd "$(dirname "$0")" && pwd)/cut-proxy.py
work=$(mktemp -d)
servers=""
postgres=""
cleanup() {
    kill $servers 2>/dev/null || true
    # The cluster stops when its input ends.
    exec 3>&- 2>/dev/null || true
    [ -z "$postgres" ] || wait "$postgres" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
# The players' save folder (--data), where each keeps its matches' records.
mkdir home

mkfifo postgres.in
"$bin/throwaway-postgres" <postgres.in >postgres.out 2>postgres.err &
postgres=$!
exec 3>postgres.in
for _ in $(seq 300); do
    [ -s postgres.out ] && break
    kill -0 "$postgres" 2>/dev/null || break
    sleep 0.1
done
if [ ! -s postgres.out ]; then
    status=0
    wait "$postgres" || status=$?
    cat postgres.err
    [ "$status" = 77 ] && exit 77
    echo "FAIL: no throwaway PostgreSQL"
    exit 1
fi
database=$(head -n 1 postgres.out)

fail() {
    echo "FAIL: $*"
    for f in *.log *.out *.err *.json; do [ -f "$f" ] && { echo "--- $f"; cat "$f"; }; done
    exit 1
}

# Starts a result server on the database: NAME; sets address to its Versus address.
serve() {
    start_server "$1" "$database" 50
}
serve one
one=$address
oneweb=$web
serve two
two=$address
twoweb=$web

# Starts a client: NAME SERVER MATCH STRENGTH [PLAYERS]; its output in NAME.out, its line in
# NAME.json.
client() {
    "$bin/pelloria" --headless --online "$2" --match "$3" --as "$4" --player "$1" \
        ${5:+--players "$5"} --statdump "$work/$1.json" \
        --data "$work/home" >"$1.out" 2>"$1.err" &
}

# The code a client that made a match prints first.
code_of() {
    for _ in $(seq 100); do
        [ -s "$1.out" ] && break
        sleep 0.1
    done
    head -n 1 "$1.out"
}

client ALICE "$one" new master
alice=$!
code=$(code_of ALICE)
echo "$code" | grep -Eq '^[A-Z2-9]{5}$' || fail "no code: '$code'"
client BOB "$two" "$code" novice
bob=$!
client CAROL "$two" quick easy
carol=$!
# CAROL waits in the queue before DAVE asks the other server.
sleep 1
client DAVE "$one" quick expert
dave=$!

# A match of three made on one, joined through both.
client ERIN "$one" new master 3
erin=$!
code=$(code_of ERIN)
client FRANK "$two" "$code" novice
frank=$!
client GRACE "$one" "$code" expert
grace=$!

# HEIDI makes a match on one; IVAN joins it through two, over a network that is cut a moment
# after the match starts.
client HEIDI "$one" new master
heidi=$!
code=$(code_of HEIDI)
"$cut_proxy" 127.0.0.1 "$(echo "$two" | sed 's|.*:\([0-9]*\)/.*|\1|')" 0.3 >proxy.out 2>proxy.err &
servers="$servers $!"
for _ in $(seq 100); do
    [ -s proxy.out ] && break
    sleep 0.1
done
client IVAN "ws://127.0.0.1:$(head -n 1 proxy.out)/versus" "$code" novice
ivan=$!

for pid in $alice $bob $carol $dave $erin $frank $grace $heidi $ivan; do
    wait $pid || fail "a client ended with an error"
done
for name in FRANK GRACE; do
    [ "$(table_of ERIN)" = "$(table_of $name)" ] || fail "ERIN and $name wrote different tables"
done
grep -q '"players":\["ERIN","[A-Z]*","[A-Z]*"\]' ERIN.json || fail "no match of three: $(cat ERIN.json)"
cmp ALICE.json BOB.json || fail "ALICE and BOB wrote different results"
cmp CAROL.json DAVE.json || fail "CAROL and DAVE wrote different results"
grep -Eq '"a":"ALICE","b":"BOB","winner":"[ab]","why":"(cleared|buried)"' ALICE.json ||
    fail "no result by code: $(cat ALICE.json)"
grep -Eq '"a":"CAROL","b":"DAVE","winner":"[ab]","why":"(cleared|buried)"' CAROL.json ||
    fail "quick match did not pair CAROL and DAVE: $(cat CAROL.json)"
grep -qx cut proxy.out || fail "IVAN's network was never cut"
grep -q "IVAN has lost the connection" HEIDI.err || fail "HEIDI was not told IVAN had gone"
grep -q "IVAN is back" HEIDI.err || fail "HEIDI was not told IVAN was back"
cmp HEIDI.json IVAN.json || fail "HEIDI and IVAN wrote different results"
grep -Eq '"a":"HEIDI","b":"IVAN","winner":"[ab]","why":"(cleared|buried)"' HEIDI.json ||
    fail "the match IVAN came back to did not go on to its end: $(cat HEIDI.json)"
# Each record is fetched from the server its match did not run on: ALICE's match ran on
# one, CAROL's on two.
replays ALICE "$twoweb"
replays CAROL "$oneweb"
replays ERIN "$twoweb"
replays HEIDI "$twoweb"
kept BOB DAVE FRANK GRACE IVAN
echo "matches across two servers: $(cat ALICE.json) $(cat CAROL.json)"
