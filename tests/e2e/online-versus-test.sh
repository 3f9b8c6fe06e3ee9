#!/bin/bash
# Two game windows, each on a virtual screen of its own, play an online Versus
# match by its code through one local pelloria-results to its end: ALICE's
# window makes the match and prints its code, BOB's joins with it. A person's
# play is too slow to script, so PELLORIA_ONLINE_AIM lets a computer strength
# aim for each window's player; the shots still go from the window to the
# server as aims only, and both boards move as the server's events say. Each
# window must show both boards moving, and both must end with the same line and
# keep the same record of the match.
# Usage: online-versus-test.sh BIN_DIR DATA_DIR
source "$(dirname "$0")/setup.sh" "$1" "$2" ALICE
# BOB plays from a save folder of his own, as on another machine.
cp -r "$2" "$work/bob"
rm -rf "$work/bob/save" "$work/bob/Report.html"
"$bin/pelloria" --headless --data "$work/bob" --player BOB --clicks "$work/no.clicks" >/dev/null
for file in "$options" "$work/bob/save/sv_BOB.dat"; do
    "$bin/pelloria-save" decode "$file" |
        sed -E 's/(FullScreen *= *)[0-9]+/\10/; s/(FastSpeed *= *)[0-9]+/\18/' >"$work/options.txt"
    "$bin/pelloria-save" encode "$work/options.txt" "$file"
done

servers=
trap 'kill $servers 2>/dev/null || true; [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT
# Four times the game's pace: the server loads the balls and the computer
# thinks that much faster, while each window shows its board at its own pace.
"$bin/pelloria-results" --port 0 --versus-speed 4 --db "$work/results.sqlite" >"$work/server.log" 2>&1 &
servers=$!
for _ in $(seq 100); do
    grep -q "Versus at" "$work/server.log" && break
    sleep 0.1
done
url=$(sed -n 's/.*Versus at \(ws:[^ ]*\).*/\1/p' "$work/server.log")
[ -n "$url" ] || { echo "online-versus-test: no Versus address: $(cat "$work/server.log")" >&2; exit 1; }

# One player's window on its screen: PLAYER DATA MATCH STRENGTH, the strength
# of the computer that aims for the player. Pictures of the screen
# while the match is under way and at its end are kept as PLAYER-mid and
# PLAYER-end; the match's line goes to PLAYER.json.
play() {
    on_virtual_screen 1024x768x24 bash -c '
        set -euo pipefail
        bin="$1"; shared="$2"; player="$3"; data="$4"; url="$5"; match="$6"
        export PELLORIA_ONLINE_AIM="$8"
        work="$shared/$player" # its pictures
        mkdir -p "$work"
        source "$7" "online-versus-test ($player)"
        start_wm
        "$bin/pelloria" --data "$data" --online "$url" --match "$match" --player "$player" \
            --statdump "$shared/$player.json" >"$shared/$player.out" 2>"$shared/$player.err" &
        game=$!
        for _ in $(seq 100); do
            window=$(xdotool search --onlyvisible --name "^Pelloria" | head -1) && [ -n "$window" ] && break
            kill -0 "$game" || fail "the game ended before its window showed"
            sleep 0.1
        done
        [ -n "$window" ] || fail "no window"
        # The intro ends at a key once the game is loaded.
        game_screen() { centred 800 600 || { xdotool key --window "$window" Up; false; }; }
        within 20 game_screen || fail "the intro did not end"
        # Once the other player is there both boards move: the own one where the
        # field is, the other one small in the panel.
        board="14 14 550 470"; panel="622 404 126 116"
        sleep 1
        shot mid
        within 15 changed mid $panel 1 100 panel-moved || fail "the other board did not move"
        within 15 changed mid $board 1 100 board-moved || fail "the own board did not move"
        within 90 test -s "$shared/$player.json" || { shot stuck; fail "the match did not end"; }
        # The window shows the end when its board has caught up with the server.
        within 20 changed mid $board 5 100 end || fail "the end did not show"
        sleep 1
        shot end
    ' play "$bin" "$work" "$1" "$2" "$url" "$3" "$display" "$4"
}

# A master against an easy player: a match of a few dozen shots.
play ALICE "$work/data" new master &
alice=$!
for _ in $(seq 300); do
    [ -s "$work/ALICE.out" ] && break
    sleep 0.1
done
code=$(head -n 1 "$work/ALICE.out" 2>/dev/null || true)
echo "$code" | grep -Eq '^[A-Z2-9]{5}$' || { echo "online-versus-test: no code: '$code'" >&2; exit 1; }
play BOB "$work/bob" "$code" easy &
bob=$!
status=0
wait "$alice" || status=1
wait "$bob" || status=1
for player in ALICE BOB; do
    for picture in mid end; do
        [ -f "$work/$player/$picture.xwd" ] &&
            "$bin/e2e-check-screenshot" --png "$work/$player/$picture.xwd" "$work/$player-$picture.png"
    done
done
[ -n "${KEEP_PICTURES:-}" ] && cp "$work"/*.png "$KEEP_PICTURES"/ 2>/dev/null
[ "$status" = 0 ] || { cat "$work"/*.err >&2; exit 1; }
a=$(cat "$work/ALICE.json"); b=$(cat "$work/BOB.json")
[ "$a" = "$b" ] || { echo "online-versus-test: the windows disagree: $a / $b" >&2; exit 1; }
echo "$a" | grep -q "\"online\":\"$code\"" || { echo "online-versus-test: not our match: $a" >&2; exit 1; }
echo "$a" | grep -Eq '"winner":"[ab]"' || { echo "online-versus-test: no winner: $a" >&2; exit 1; }
# Each window kept the match's record in its player's save folder: the same record as the other's,
# which replays to the line both wrote.
for player in ALICE BOB; do
    kept=$(sed -n 's/^kept //p' "$work/$player.out")
    case "$kept" in
    */save/VersusOnline_"$player"_*.json) ;;
    *) echo "online-versus-test: $player's window kept no record of the match: '$kept'" >&2; exit 1 ;;
    esac
    replayed=$("$bin/pelloria" --headless --verify "$kept") ||
        { echo "online-versus-test: $player's record does not replay" >&2; exit 1; }
    [ "$replayed" = "$a" ] ||
        { echo "online-versus-test: $player's record replays to $replayed" >&2; exit 1; }
    records="${records:-} $kept"
done
cmp $records || { echo "online-versus-test: the windows kept different records" >&2; exit 1; }
echo "online-versus-test: $a"
