#!/bin/bash
# End to end in a real window under Xvfb: start the scene, click its button
# with xdotool, and check on a screenshot that the dialog opened over it;
# then close the dialog and check that the screen is back.
set -euo pipefail
source "$(dirname "$0")/virtual-screen.sh"
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
on_virtual_screen 1024x768x24 bash -c '
    set -euo pipefail
    bin="$1"; work="$2"
    "$bin/pelloria-scene" --sprites 12 &
    scene=$!
    window=$(xdotool search --sync --onlyvisible --name "Pelloria scene" | head -1)
    eval "$(xdotool getwindowgeometry --shell "$window")"
    echo "window at $X,$Y, $WIDTH x $HEIGHT"
    # Whether the screen shows the colours at the given points, tried every
    # 0.1 s for at most 5 s: name x y RRGGBB...
    shows() {
        local name=$1; shift
        for _ in $(seq 50); do
            xwd -root -silent > "$work/$name.xwd"
            "$bin/e2e-check-screenshot" "$work/$name.xwd" "$X" "$Y" "$@" >/dev/null 2>&1 && return
            sleep 0.1
        done
        "$bin/e2e-check-screenshot" "$work/$name.xwd" "$X" "$Y" "$@"
    }
    # The green button at (600, 500), 120 x 40; the dialog opens half a second after the click.
    shows scene 5 5 204060
    xdotool mousemove --window "$window" 660 520 click 1
    # The dialog (250, 200, 300 x 200): its background, and its red button (350, 340).
    shows dialog 260 210 D8E0E8 400 360 E04040 5 5 204060
    xdotool mousemove --window "$window" 400 360 click 1
    shows closed 260 210 204060 615 505 30C050
    kill "$scene"
    wait "$scene" || true
' scene "$bin" "$work"
echo "1 passed, 0 failed"
