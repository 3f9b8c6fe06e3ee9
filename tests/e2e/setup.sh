#!/bin/bash
# Shared by the real-window game tests, sourced with BIN_DIR DATA_DIR PLAYER:
# a scratch copy of the pack without saved files (kept with KEEP_WORK=1), the
# dummy audio driver, and one headless run that writes PLAYER's files, so that
# the windowed start is not a first start (which opens the help over a
# demonstration). Sets bin, work, options (PLAYER's options file) and display
# (the functions the tests use inside their virtual display).
set -euo pipefail
bin=$(cd "$1" && pwd)
display="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/display.sh"
source "$(dirname "${BASH_SOURCE[0]}")/virtual-screen.sh"
work=$(mktemp -d)
trap '[ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT
cp -r "$2" "$work/data"
rm -rf "$work/data/save" "$work/data/Report.html"
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
: >"$work/no.clicks"
"$bin/pelloria" --headless --data "$work/data" --player "$3" --clicks "$work/no.clicks" >/dev/null
options="$work/data/save/sv_$3.dat"
