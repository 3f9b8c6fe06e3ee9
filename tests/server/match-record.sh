# Sourced by the online tests: replays NAME WEB fetches the record that the end
# of NAME's match named (its client's "recording PATH" line in NAME.out) from the
# result server at WEB, replays it with the game, and fails unless it gives the
# line NAME wrote to NAME.json. Needs $bin and a fail function.
replays() {
    path=$(sed -n 's/^recording \(.*\)$/\1/p' "$1.out")
    [ -n "$path" ] || fail "$1 was not told where the match's record is"
    curl -sf -o "$1.record" "$2$path" || fail "the record of $1's match cannot be fetched at $path"
    "$bin/pelloria" --headless --verify "$1.record" >"$1.replayed" 2>"$1.verify-err" ||
        fail "the record of $1's match does not replay: $(cat "$1.verify-err")"
    cmp "$1.json" "$1.replayed" || fail "the record of $1's match replays to another line"
}
