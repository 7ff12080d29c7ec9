#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The first start of a fresh game folder: without a display mode the game
# opens no window, starts the setup tool and ends with code 0; once
# "calbra-setup --resolution" has written a mode, the game opens its window
# at that size, and its close button ends it with code 0.
#
# Usage: first_start_test.sh DIST_FOLDER   (E2E_SHOT: the tests' grabber)
source "$(dirname "$0")/lib.sh"
[ $# -eq 1 ] || { echo "usage: $0 DIST_FOLDER" >&2; exit 2; }
dist="$(cd "$1" && pwd)"
[ -x "$dist/calbra-setup" ] || e2e_fail "no calbra-setup in $dist"

e2e_setup
e2e_game_folder "$dist"
options="$GAME/Ini/Options.ini"

# Not configured: the setup tool's dialog comes, no game window.
code=0
(cd "$GAME" && exec timeout 20 ./calbra-game) >"$E2E_WORK/first.log" 2>&1 || code=$?
[ "$code" -eq 0 ] || e2e_fail "the unconfigured game ended with code $code"
setup_win=$(e2e_wait_window '^Calbra setup$' 60) || e2e_fail "the setup tool's window did not open"
[ -z "$(xdotool search --onlyvisible --name '^Calbra$' 2>/dev/null)" ] || e2e_fail "the unconfigured game opened its window"
setup_pid=$(xdotool getwindowpid "$setup_win" 2>/dev/null || true)
[ -n "$setup_pid" ] && [ "$(readlink "/proc/$setup_pid/cwd")" = "$GAME" ] \
  || e2e_fail "the setup tool does not run in the game's folder"
# Closed without a choice: nothing is written, and no game starts.
e2e_close "$setup_win"
end=$((SECONDS + 30))
while kill -0 "$setup_pid" 2>/dev/null && [ $SECONDS -lt $end ]; do sleep 0.1; done
kill -0 "$setup_pid" 2>/dev/null && { kill "$setup_pid"; e2e_fail "the setup tool did not close"; }
# A game the setup had started would be running in the game's folder by now.
for p in $(pgrep -x calbra-game || true); do
  [ "$(readlink "/proc/$p/cwd" 2>/dev/null)" = "$GAME" ] && e2e_fail "closing the setup started the game"
done
[ -z "$(xdotool search --onlyvisible --name '^Calbra$' 2>/dev/null)" ] || e2e_fail "closing the setup started the game"
[ -z "$(e2e_ini "$options" Options Resolution)" ] || e2e_fail "closing the setup wrote a display mode"

# The scripted setup writes the mode; nothing else in the file changes.
printf '[Music]\nVolume=3\n' >"$options"
(cd "$GAME" && ./calbra-setup --resolution 640x480:0@0) || e2e_fail "calbra-setup --resolution failed"
[ "$(e2e_ini "$options" Options Resolution)" = 640x480:0@0 ] || e2e_fail "no display mode written: $(cat "$options")"
[ "$(e2e_ini "$options" Music Volume)" = 3 ] || e2e_fail "the setup lost the music volume: $(cat "$options")"

e2e_start "$GAME" ./calbra-game
game=$E2E_PID
win=$(e2e_wait_window '^Calbra$' 60) || e2e_fail "the configured game opened no window"
size=$(xdotool getwindowgeometry "$win" | awk '/Geometry/ { print $2 }')
[ "$size" = 640x480 ] || e2e_fail "the game's window is $size, not 640x480"
# The intro runs on black in that window.
e2e_wait_look intro "$win" 30 "0 0 160 120 l 0 8" "0 360 160 120 l 0 8"
e2e_close "$win"
e2e_wait_exit "$game" 20 "the game"
echo "first start passed"
