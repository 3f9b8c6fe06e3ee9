#!/bin/bash
# Watching a recording in the window (pelloria FILE, as the desktop opens one)
# leaves the player's kept game alone: a Strategy game watched over a Strategy
# recording to its end, and a Versus match kept while a Versus recording is
# closed in its middle. The saved files are the same afterwards (the options
# files by their text: their last block is filled afresh at each write), and
# the kept game comes back as it was left.
# Usage: watch-keeps-game-test.sh BIN_DIR DATA_DIR
source "$(dirname "$0")/setup.sh" "$1" "$2" KEEP
regress="$(cd "$(dirname "$0")/../regress" && pwd)"
failures=0
report() { echo "FAIL $*"; failures=$((failures + 1)); }
headless() { "$bin/pelloria" --headless --data "$work/data" "$@"; }
# Everything of a statistics line but what counts this run's own frames and shots.
state() { sed -E 's/"(shots|bursts|falls|rows_pushed|frames|game_ms|computer_shots)":[0-9]+,?//g' "$1"; }
saved() { # one line per saved file: its bytes, or for the enciphered options its text
    local file
    for file in "$work/data/save"/*; do
        case "$file" in
        *.bak) ;;
        */sv*.dat) echo "$(basename "$file") $("$bin/pelloria-save" decode "$file" | md5sum)" ;;
        *) echo "$(basename "$file") $(md5sum <"$file")" ;;
        esac
    done
}

# Recordings of another player's finished games, in a folder of their own.
cp -r "$work/data" "$work/other"
rm -rf "$work/other/save"
"$bin/pelloria" --headless --data "$work/other" --player OTHER --mode strategy --level master \
    --clicks "$regress/strategy-master-lost.clicks" --statdump "$work/other.line"
cp "$work/other/save/GameOrig_OTHER_repl.dat" "$work/strategy.rec"
"$bin/pelloria" --headless --data "$work/other" --player OTHER --mode versus --level master \
    --clicks "$regress/versus-master-lost.clicks" --statdump "$work/other.line"
cp "$work/other/save/GameVersus_OTHER_repl.dat" "$work/versus.rec"

# "Keep game" ticked, as a player who wants the interrupted game back has it.
"$bin/pelloria-save" decode "$options" |
    sed -E 's/(AutoSave *= *)[0-9]+/\11/; s/(FullScreen *= *)[0-9]+/\10/' >"$work/options.txt"
"$bin/pelloria-save" encode "$work/options.txt" "$options"
head -n 8 "$regress/versus-expert-won.clicks" >"$work/versus-part.clicks"

# mode level clicks recording close-after: the kept game, the watch, the checks.
while read -r mode level clicks recording close_after; do
    rm -f "$work/data/save/Game"*
    headless --player KEEP --mode "$mode" --level "$level" --clicks "$clicks" \
        --statdump "$work/$mode.kept"
    grep -q '"result":"quit"' "$work/$mode.kept" || report "$mode: the game was not left unfinished"
    saved >"$work/$mode.before"
    on_virtual_screen 1024x768x24 bash -c '
        set -euo pipefail
        bin="$1"; work="$2"; recording="$4"; close_after="$5"
        source "$3" watch-test
        "$bin/pelloria" --data "$work/data" "$recording" 2>"$work/watch.err" &
        game=$!
        if [ "$close_after" = end ]; then
            for _ in $(seq 600); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
        else
            sleep "$close_after"
            kill -TERM "$game" 2>/dev/null || true # it closes as on its own exit
        fi
        game_ends "the watch did not end"
    ' watch "$bin" "$work" "$display" "$work/$recording" "$close_after" ||
        report "$mode: the watch failed: $(grep -v ALSA "$work/watch.err" | head -3)"
    saved >"$work/$mode.after"
    diff "$work/$mode.before" "$work/$mode.after" || report "$mode: watching changed the saved files"
    headless --player KEEP --statdump "$work/$mode.resumed"
    [ "$(state "$work/$mode.kept")" = "$(state "$work/$mode.resumed")" ] ||
        report "$mode: another game came back: $(head -c 200 "$work/$mode.resumed")"
done <<EOF
strategy novice $regress/strategy-novice.clicks strategy.rec end
versus expert $work/versus-part.clicks versus.rec 14
EOF

[ "$failures" = 0 ] && echo "watching a recording leaves the kept game alone"
exit "$failures"
