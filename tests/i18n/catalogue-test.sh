#!/bin/bash
# The catalogues against the texts of the build: every language translates
# every text of the template (none missing, none fuzzy), its format
# directives match the English, and the translated launcher and
# software-centre entry validate without a warning.
# Usage: catalogue-test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd); source=$(cd "$2" && pwd)
pot="$build/po/pelloria.pot"
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

[ -s "$pot" ] || fail "no template $pot"
for language in $(cat "$source/po/LINGUAS"); do
    po="$source/po/$language.po"
    # msgcmp counts untranslated and fuzzy entries as missing.
    msgcmp "$po" "$pot" 2>"$build/po/$language.cmp" ||
        { sed -n 1,20p "$build/po/$language.cmp"; fail "$language lacks texts of the template"; }
    msgfmt --check -o /dev/null "$po" 2>"$build/po/$language.check" ||
        { cat "$build/po/$language.check"; fail "$language: format or header check"; }
    # Texts the template no longer has are kept commented out, never shipped.
    grep -q '^#~' "$po" && fail "$language keeps texts the game no longer has (msgmerge)"
    mo="$build/data/locale/$language/LC_MESSAGES/pelloria.mo"
    [ -s "$mo" ] || fail "no $mo"
done

desktop=$(ls "$build"/desktop/*.desktop)
desktop-file-validate "$desktop" || fail "desktop-file-validate"
for language in $(cat "$source/po/LINGUAS"); do
    grep -q "^Comment\[$language\]=" "$desktop" || fail "the launcher has no $language comment"
done
metainfo=$(ls "$build"/desktop/*.metainfo.xml)
if ! appstreamcli validate --no-net --pedantic "$metainfo" >"$build/po/appstream" 2>&1; then
    cat "$build/po/appstream"; fail "appstreamcli validate"
fi
# Warnings and errors are findings; the reverse-DNS notes about the id are not.
if grep -E '^(W|E):' "$build/po/appstream"; then
    fail "appstreamcli has warnings"
fi

[ "$failures" -eq 0 ] || exit 1
echo "catalogue-test: $(wc -w <"$source/po/LINGUAS") languages complete, entries valid"
