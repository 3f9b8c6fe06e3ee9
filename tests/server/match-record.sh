# Sourced by the online tests: replays NAME WEB fetches the record that the end
# of NAME's match named (its client's "recording PATH" line in NAME.out) from the
# result server at WEB, replays it with the game, and fails unless it gives the
# line NAME wrote to NAME.json (in a match of more than two, without NAME's own
# name and place), and unless NAME kept the same record. Needs $bin and a fail
# function.

# Starts a result server: NAME DATABASE SPEED (its Versus at SPEED times the
# game's pace), its output in NAME.log; adds it to $servers and sets address and
# web to its Versus and HTTP addresses.
start_server() {
    "$bin/pelloria-results" --port 0 --versus-speed "$3" --db "$2" >"$1.log" 2>&1 &
    servers="$servers $!"
    for _ in $(seq 100); do
        grep -q "Versus at" "$1.log" && break
        sleep 0.1
    done
    address=$(sed -n 's/.*Versus at \(ws:[^ ]*\).*/\1/p' "$1.log")
    web=$(sed -n 's/.*serving \(http:[^ ]*\)\/$/\1/p' "$1.log")
    [ -n "$address" ] || fail "$1 did not start: $(cat "$1.log")"
}

# NAME's line without the name and place of the one who wrote it: what every player of a
# match of more than two wrote alike, and the whole line in a match of two.
table_of() {
    sed 's/"player":"[^"]*","place":[0-9],//' "$1.json"
}

replays() {
    path=$(sed -n 's/^recording \(.*\)$/\1/p' "$1.out")
    [ -n "$path" ] || fail "$1 was not told where the match's record is"
    # Told only once it is stored: fetched at once, it is there.
    curl -sf -o "$1.record" "$2$path" || fail "the record of $1's match cannot be fetched at $path"
    "$bin/pelloria" --headless --verify "$1.record" >"$1.replayed" 2>"$1.verify-err" ||
        fail "the record of $1's match does not replay: $(cat "$1.verify-err")"
    table_of "$1" | cmp - "$1.replayed" || fail "the record of $1's match replays to another line"
    kept "$1"
    cmp "$1.record" "$(kept_file "$1")" || fail "$1 kept another record than the server's"
}

# The file in which NAME's client kept its match's record (its "kept PATH" line in NAME.out).
kept_file() {
    sed -n 's/^kept \(.*\)$/\1/p' "$1.out"
}

# kept NAME...: each player kept the match's record in its save folder, under a name that says
# whose and which match it is, and it replays to the line the player wrote.
kept() {
    for name in "$@"; do
        file=$(kept_file "$name")
        [ -n "$file" ] && [ -f "$file" ] || fail "$name kept no record of its match"
        case "$(basename "$file")" in
        VersusOnline_"$name"_*.json) ;;
        *) fail "$name's record is kept as $file" ;;
        esac
        "$bin/pelloria" --headless --verify "$file" >"$name.kept-replayed" 2>"$name.verify-err" ||
            fail "the record $name kept does not replay: $(cat "$name.verify-err")"
        table_of "$name" | cmp - "$name.kept-replayed" ||
            fail "the record $name kept replays to another line"
    done
}
