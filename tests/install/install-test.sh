#!/bin/bash
# An install into a scratch root: the launcher and the software-centre entry
# validate, the icons and the manual page are there, and the installed game
# plays a scripted game from a user's account, writing only into that user's
# home. Usage: install-test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd); source=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root="$work/root"; home="$work/home"; started="$work/started"
mkdir -p "$home" "$started"
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
share="$root/usr/share"

desktop-file-validate "$share"/applications/*.desktop || fail "desktop-file-validate"
appstreamcli validate --no-net "$share"/metainfo/*.metainfo.xml >"$work/appstream" ||
    { cat "$work/appstream"; fail "appstreamcli validate"; }
launcher=$(basename "$share"/applications/*.desktop .desktop)
grep -q "<launchable type=\"desktop-id\">$launcher.desktop</launchable>" "$share"/metainfo/*.xml ||
    fail "the metainfo names another launcher than $launcher.desktop"

# Each icon is a PNG of the size its folder says.
icon=$(sed -n 's/^Icon=//p' "$share"/applications/*.desktop)
for size in 16 22 24 32 48 64 128 256; do
    png="$share/icons/hicolor/${size}x$size/apps/$icon.png"
    [ -f "$png" ] || { fail "no icon $png"; continue; }
    read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
        awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [ "$width x $height" = "$size x $size" ] || fail "icon $size is $width x $height"
done

# The manual page knows every switch of --help.
manual=$(gzip -dc "$root/usr/share/man/man6/pelloria.6.gz" | sed 's/\\-/-/g')
for switch in $("$root/usr/bin/pelloria" --help | grep -oE '^  --[a-z]+'); do
    grep -q -- "$switch" <<<"$manual" || fail "the manual page lacks $switch"
done

# The result server the README's service runs is installed beside the game, and starts.
"$root/usr/bin/pelloria-results" --help | grep -q -- --db-file ||
    fail "no working $root/usr/bin/pelloria-results"

# Played from an empty folder, as a user whose home holds nothing yet.
before=$(find "$root" -printf '%p %s %T@ %m\n' | sort)
(cd "$started" && env -i PATH=/usr/bin:/bin HOME="$home" "$root/usr/bin/pelloria" --headless \
    --player INSTALLED --mode sniper --level expert \
    --clicks "$source/tests/regress/sniper-three-shots.clicks" --statdump "$work/stats")
grep -q '"result":"quit"' "$work/stats" || fail "no finished game: $(cat "$work/stats")"

[ "$(find "$root" -printf '%p %s %T@ %m\n' | sort)" = "$before" ] || fail "the install tree changed"
[ -z "$(ls -A "$started")" ] || fail "written into the starting folder: $(ls -A "$started")"
saves="$home/.local/share/pelloria/save"
for saved in sv.dat sv_INSTALLED.dat; do
    [ -s "$saves/$saved" ] || fail "no $saved in $saves"
done
[ -s "$home/.local/state/pelloria/Report.html" ] || fail "no Report.html in the state folder"
[ "$(stat -c %a "$saves")" = 700 ] || fail "$saves has mode $(stat -c %a "$saves")"
# Beside the game's two folders only a font cache may appear.
strays=$(cd "$home" && find . -type f ! -path './.local/share/pelloria/*' \
    ! -path './.local/state/pelloria/*' ! -path './.cache/fontconfig/*')
[ -z "$strays" ] || fail "written elsewhere in the home: $strays"
[ "$(ls -A "$work" | tr '\n' ' ')" = "appstream home root started stats " ] ||
    fail "written beside the home: $(ls -A "$work")"

[ "$failures" -eq 0 ] || exit 1
echo "install-test: $(find "$root" -type f | wc -l) files installed, saves in the home only"
