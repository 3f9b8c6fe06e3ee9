#!/bin/bash
# pelloria-results names what is wrong with its command line, with status 2,
# and opens no database. Usage: command-line.sh BIN_DIR
set -uo pipefail
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
for option in --db --host --port --versus-port --versus-speed --versus-turn --versus-address --limit \
    --connections --check-ms --levels; do
    status=0
    "$bin/pelloria-results" "$option" 2>err || status=$?
    if [ "$status" != 2 ] || [ "$(head -n 1 err)" != "pelloria-results: $option needs a value" ]; then
        echo "FAIL $option without a value: status $status, $(cat err)"
        failures=$((failures + 1))
    fi
done
[ -z "$(ls)" ] || [ "$(ls)" = err ] || { echo "FAIL files were made: $(ls)"; failures=$((failures + 1)); }
[ "$failures" = 0 ] && echo "every missing value is named"
exit "$failures"
