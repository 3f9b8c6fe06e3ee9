# Sourced by the regress scripts: the checks every headless run makes, and a
# copy of the pack without saved files to play in. Sets bin, data, here, work.
set -euo pipefail
# Every frame the window would have slept through on screen must change
# nothing there, and every picture drawn from changed rectangles must be
# what drawing everything gives: the runner checks both and stops if not.
export PELLORIA_CHECK_IDLE=1 PELLORIA_CHECK_DIRTY=1
bin="$1"; data="$2"; here="$(cd "$(dirname "$0")" && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$data" "$work/data"
rm -rf "$work/data/save"
failures=0
