#!/bin/bash
# On a wide screen the full-screen picture keeps its shape and stands between
# two bands, which must be black: at the first start (full screen is the
# default) and after going windowed and back, never what the screen showed
# there before (the intro, the windowed game, the desktop).
# Usage: wide-screen-test.sh BIN_DIR DATA_DIR
source "$(dirname "$0")/setup.sh" "$1" "$2" WIDE
"$bin/pelloria-save" decode "$options" | sed -E 's/(FullScreen *= *)[0-9]+/\11/' >"$work/options.txt"
grep -Eq 'FullScreen *= *1' "$work/options.txt"
"$bin/pelloria-save" encode "$work/options.txt" "$options"

on_virtual_screen 1280x800x24 bash -c '
    set -euo pipefail
    bin="$1"; work="$2"
    source "$3" wide-screen-test
    # A desktop of its own colour: what the bands must not show.
    xsetroot -solid "#3050A0"
    start_wm
    start_game
    key() { xdotool mousemove --window "$window" 640 400 key "$1"; }
    # The picture is 1067 x 800 from x = 106: points in both bands, near the
    # picture and near the screen edges, top and bottom.
    bands_black() {
        shot screen && "$bin/e2e-check-screenshot" "$work/screen.xwd" 0 0 \
            2 2 000000 100 400 000000 50 797 000000 1175 2 000000 1200 400 000000 1277 797 000000 \
            >"$work/bands.txt"
    }
    game_screen() { sized 1280 800 && bands_black || { key x; false; }; }
    # The intro, then the game, come up slowly on a loaded machine.
    within 45 game_screen || {
        cat "$work/bands.txt" >&2 2>/dev/null
        fail "full screen at the start: the bands are not black ($WIDTH x $HEIGHT)"
    }
    echo "full screen at the start: black bands"
    sleep 1
    key F5
    within 5 sized 800 600 || fail "F5 did not give the window back ($WIDTH x $HEIGHT)"
    sleep 1
    key F5
    within 5 sized 1280 800 || fail "F5 did not fill the screen again ($WIDTH x $HEIGHT)"
    within 5 bands_black || { cat "$work/bands.txt" >&2; fail "full screen again: the bands are not black"; }
    echo "full screen again: black bands"
' wide "$bin" "$work" "$display"
echo "1 passed, 0 failed"
