# Shared by the real-window game tests inside their X server, sourced after
# `fail` is defined and the game started as `game`: waits at most 10 s for the
# game's window and sets `window`; fails when the game ends first.
window=
for _ in $(seq 100); do
    kill -0 "$game" || fail "the game ended before its window showed"
    window=$(xdotool search --onlyvisible --name "^Pelloria" | head -1) && [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || fail "no window"
