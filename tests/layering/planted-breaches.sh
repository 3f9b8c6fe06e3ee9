#!/bin/sh
# scripts/check-layers catches each kind of breach: one is planted at a time
# in a copy of the tracked sources, and the check must fail naming it. The
# copy as it is must pass, so that each failure is the planted breach's.
#   planted-breaches.sh SOURCE_DIR
set -eu
src=$(cd "$1" && pwd)
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
(cd "$src" && git ls-files -z -- '*.cpp' '*.h' '*.inl' scripts) |
    (cd "$src" && xargs -0 tar cf -) | tar xf - -C "$copy"
cd "$copy"
git init -q . && git add -A
failed=0

# plant NAME EXPECTED FILE LINE [FILE LINE]...: appends each line to its file,
# runs the check, and puts the copy back.
plant() {
    name=$1 expected=$2
    shift 2
    while [ $# -gt 0 ]; do
        printf '%s\n' "$2" >>"$1"
        shift 2
    done
    if scripts/check-layers >out 2>&1; then
        echo "FAIL $name: the check passed" >&2
        failed=1
    elif ! grep -qF -- "$expected" out; then
        echo "FAIL $name: no line with '$expected' in:" >&2
        cat out >&2
        failed=1
    else
        echo "ok   $name"
    fi
    rm -f out
    git checkout -q -- .
}

if ! scripts/check-layers >/dev/null; then
    echo "FAIL the copy without a planted breach does not pass" >&2
    exit 1
fi
plant "a layer includes one above it" "engine must not include game/GameScreen.h" \
    engine/OClip.cpp '#include "game/GameScreen.h"'
plant "a layer reaches one it may not through a shared header" \
    "engine must not include persist/ConfigTree.h through persist/ModeTable.h" \
    engine/OClip.cpp '#include "persist/ModeTable.h"' \
    persist/ModeTable.h '#include "persist/ConfigTree.h"'
plant "another folder names a kept header" "game/AimControl.h is kept to its folder" \
    main/GameApp.cpp '#include "game/AimControl.h"'
plant "a public header hands on a hidden one" \
    "game/Game.h is hidden in its folder through game/GameScreen.h" \
    game/GameScreen.h '#include "game/Game.h"'
plant "another folder names a hidden header" "game/GameVersus.h is kept to its folder" \
    main/GameStats.cpp '#include "game/GameVersus.h"'
plant "SDL outside the platform layer" "engine/OClip.cpp: includes SDL" \
    engine/OClip.cpp '#include <SDL.h>'
exit $failed
