#!/bin/sh
# Matches of more than two through pelloria-results, played by headless
# clients: three and then five meet by one code and play to the end, and every
# one writes the same result table with its own place in it; the server's
# record of each replays to that table. In a match of three whose player is
# killed, that player drops out and the two others finish it.
# Usage: online-many.sh BIN_DIR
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
# sets address and web to its Versus and HTTP addresses.
serve() {
    start_server "$1" "$work/$1.sqlite" "$2"
}

fail() {
    echo "FAIL: $*"
    for f in *.out *.err *.json; do [ -f "$f" ] && { echo "--- $f"; cat "$f"; }; done
    exit 1
}

# Starts a client: NAME MATCH STRENGTH [PLAYERS]; its output in NAME.out, its line in NAME.json.
client() {
    "$bin/pelloria" --headless --online "$address" --match "$2" --as "$3" --player "$1" \
        ${4:+--players "$4"} --statdump "$work/$1.json" \
        --data "$work/home" >"$1.out" 2>"$1.err" &
}

# The code comes on the first line.
code_of() {
    for _ in $(seq 100); do
        [ -s "$1.out" ] && head -n 1 "$1.out" && return
        sleep 0.1
    done
}

# Plays a match of everyone named, the first making it: NAME:STRENGTH...; sets pids.
match() {
    client "${1%:*}" new "${1#*:}" $#
    pids=$!
    code=$(code_of "${1%:*}")
    echo "$code" | grep -Eq '^[A-Z2-9]{5}$' || fail "no code for ${1%:*}: '$code'"
    shift
    for each in "$@"; do
        client "${each%:*}" "$code" "${each#*:}"
        pids="$pids $!"
    done
}

# Every one of NAME... wrote one line with the same table of ROWS players, its own place in it,
# and the record of the match replays to that table: ROWS NAME...
same_table() {
    rows=$1
    shift
    for name in "$@"; do
        [ "$(wc -l <"$name.json")" = 1 ] || fail "$name wrote no single line"
        table_of "$name" >"$name.table"
        cmp "$1.table" "$name.table" || fail "$1 and $name wrote different tables"
        place=$(sed -n "s/.*\"player\":\"$name\",\"place\":\\([0-9]\\).*/\\1/p" "$name.json")
        [ -n "$place" ] || fail "$name wrote no place of its own"
        grep -q "{\"place\":$place,\"name\":\"$name\"" "$name.json" ||
            fail "$name's place is not its row of the table"
    done
    found=$(grep -o '{"place":' "$1.json" | wc -l)
    [ "$found" = "$rows" ] || fail "a table of $found rows for $rows players"
    replays "$1" "$web"
    kept "$@"
}

serve fast 50
match ANN:expert BEN:novice CY:master
for pid in $pids; do wait "$pid" || fail "a client of three ended with an error"; done
same_table 3 ANN BEN CY
# The server's page of online records counts every player of it.
standings=$(curl -sf "$web/api/versus") || fail "no /api/versus"
for name in ANN BEN CY; do
    echo "$standings" | grep -q "\"name\":\"$name\"" || fail "$name is not on /api/versus: $standings"
done
grep -q '"why":"buried"\|"why":"cleared"' ANN.json || fail "no board decided: $(cat ANN.json)"

match P1:novice P2:easy P3:expert P4:novice P5:master
for pid in $pids; do wait "$pid" || fail "a client of five ended with an error"; done
same_table 5 P1 P2 P3 P4 P5

# At five times the game's pace: the two left play on for a while after the ten seconds.
serve paced 5
match KIM:expert LEE:novice MAX:expert
set -- $pids
sleep 2
kill -9 "$3"
wait "$1" || fail "KIM did not finish"
wait "$2" || fail "LEE did not finish"
same_table 3 KIM LEE
grep -q '"winner":"MAX"' KIM.json && fail "MAX won though killed"
grep -q '"place":1,"name":"MAX"' KIM.json && fail "MAX placed first though killed"
echo "matches of three and five played: $(cat ANN.json)"
