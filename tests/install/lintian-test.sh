#!/bin/bash
# The Debian package `make package` builds gives lintian nothing to report at
# the error or warning level. Skipped (77) where lintian is not installed.
# Usage: lintian-test.sh BUILD_DIR
set -euo pipefail
command -v lintian >/dev/null || { echo "lintian is not installed"; exit 77; }
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Into a folder of its own, so that the package `make package` leaves is not touched.
(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log") || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/*.deb)
lintian --fail-on error,warning --display-level '>=warning' --tag-display-limit 0 "$deb" ||
    { echo "FAIL lintian: $(basename "$deb")"; exit 1; }
echo "lintian-test: $(basename "$deb") has no error and no warning ($(du -k "$deb" | cut -f1) KB)"
