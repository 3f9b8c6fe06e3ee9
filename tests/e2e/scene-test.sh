#!/bin/bash
# End to end in a real window under Xvfb: start the scene, click its button
# with xdotool, and check on a screenshot that the dialog opened over it;
# then close the dialog and check that the screen is back.
set -euo pipefail
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    set -euo pipefail
    bin="$1"; work="$2"
    "$bin/pelloria-scene" --sprites 12 &
    scene=$!
    window=$(xdotool search --sync --onlyvisible --name "Pelloria scene" | head -1)
    eval "$(xdotool getwindowgeometry --shell "$window")"
    echo "window at $X,$Y, $WIDTH x $HEIGHT"
    sleep 1
    # The green button at (600, 500), 120 x 40; the dialog opens half a second after the click.
    xdotool mousemove --window "$window" 660 520 click 1
    sleep 1.5
    xwd -root -silent > "$work/dialog.xwd"
    # The dialog (250, 200, 300 x 200): its background, and its red button (350, 340).
    "$bin/e2e-check-screenshot" "$work/dialog.xwd" "$X" "$Y" 260 210 D8E0E8 400 360 E04040 5 5 204060
    xdotool mousemove --window "$window" 400 360 click 1
    sleep 1.5
    xwd -root -silent > "$work/closed.xwd"
    "$bin/e2e-check-screenshot" "$work/closed.xwd" "$X" "$Y" 260 210 204060 615 505 30C050
    kill "$scene"
    wait "$scene" || true
' scene "$bin" "$work"
echo "1 passed, 0 failed"
