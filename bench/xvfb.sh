#!/bin/bash
# Shared by the real-window benchmarks: a scratch folder and an Xvfb on a
# display number nobody else uses (the server picks it and tells), both gone
# at exit, with the dummy audio driver. Sets work, xvfb and DISPLAY.
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
while [ ! -s "$work/display" ]; do sleep 0.1; done
export SDL_AUDIODRIVER=dummy DISPLAY=:$(cat "$work/display")
unset SDL_VIDEODRIVER
