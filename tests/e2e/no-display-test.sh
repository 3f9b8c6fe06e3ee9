#!/bin/bash
# The game started with no display anywhere must say so and fail, not run on
# for ever in a window nobody sees.
set -uo pipefail
bin="$1"
data="$2"
cd "$data"
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
    timeout 20 "$bin/pelloria" 2> "$errors"
status=$?
cat "$errors"
if [ "$status" -eq 0 ] || [ "$status" -eq 124 ]; then
    echo "no-display-test: exit status $status; expected a failure" >&2
    exit 1
fi
grep -q "Can't create window" "$errors" || { echo "no-display-test: no message" >&2; exit 1; }
echo "no-display-test: status $status"
