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
# Nothing beyond the note on the upper-case letter of the application id.
appstreamcli validate --pedantic --no-net "$share"/metainfo/*.metainfo.xml >"$work/appstream" ||
    fail "appstreamcli validate"
if grep -E '^[EWIP]: ' "$work/appstream" | grep -qv cid-contains-uppercase-letter; then
    cat "$work/appstream"; fail "appstreamcli validate --pedantic has more to say"
fi
id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$share"/metainfo/*.metainfo.xml)
launcher=$(basename "$share"/applications/*.desktop .desktop)
[ "$launcher" = "$id" ] || fail "the launcher $launcher.desktop is not named after the id $id"
grep -q "<launchable type=\"desktop-id\">$launcher.desktop</launchable>" "$share"/metainfo/*.xml ||
    fail "the metainfo names another launcher than $launcher.desktop"

# A recording saved from the result server's page opens with the game: its type is installed
# (and the shared database takes the file), the launcher says it opens that type and passes
# the file on.
mime="$share/mime/packages/$id.xml"
if [ -f "$mime" ]; then
    type=$(sed -n 's:.*<mime-type type="\([^"]*\)".*:\1:p' "$mime")
    [ "$type" = application/x-pelloria-recording ] || fail "the installed type is '$type'"
    grep -qx "MimeType=$type;" "$share"/applications/*.desktop ||
        fail "the launcher does not open $type"
    grep -qE '^Exec=pelloria %f$' "$share"/applications/*.desktop ||
        fail "the launcher does not pass the file it opens"
    mkdir -p "$work/mime/packages" && cp "$mime" "$work/mime/packages/"
    update-mime-database "$work/mime" && [ -f "$work/mime/$type.xml" ] ||
        fail "update-mime-database does not take $mime"
    rm -rf "$work/mime"
else
    fail "no $mime"
fi

# Each icon is a PNG of the size its folder says.
icon=$(sed -n 's/^Icon=//p' "$share"/applications/*.desktop)
[ "$icon" = "$id" ] || fail "the icon $icon is not named after the id $id"
for size in 16 22 24 32 48 64 128 256; do
    png="$share/icons/hicolor/${size}x$size/apps/$icon.png"
    [ -f "$png" ] || { fail "no icon $png"; continue; }
    read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
        awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [ "$width x $height" = "$size x $size" ] || fail "icon $size is $width x $height"
done

# The game, its tools and its result server are in /usr/games; each program's
# manual page knows every switch and command its --help lists.
for name in pelloria pelloria-save pelloria-clp pelloria-board pelloria-levels pelloria-results; do
    page="$root/usr/share/man/man6/$name.6.gz"
    [ -f "$page" ] || { fail "no manual page for $name"; continue; }
    manual=$(gzip -dc "$page" | sed 's/\\-/-/g')
    help=$("$root/usr/games/$name" --help) || { fail "$name --help fails"; continue; }
    for word in $(grep -oE '^  -?-?[a-z][a-z-]*' <<<"$help"); do
        grep -q -- "$word" <<<"$manual" || fail "the manual page of $name lacks $word"
    done
done
[ -z "$(ls -A "$root/usr/bin" 2>/dev/null)" ] || fail "programs in /usr/bin: $(ls "$root/usr/bin")"

# Played from an empty folder, as a user whose home holds nothing yet.
before=$(find "$root" -printf '%p %s %T@ %m\n' | sort)
(cd "$started" && env -i PATH=/usr/bin:/bin HOME="$home" "$root/usr/games/pelloria" --headless \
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
