#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# An author plays the shown level in the real game from the editor: F5 in
# calbra-editor starts calbra-game --play on a temporary copy of the set as it
# is (not saved) at the shown level. The game opens straight on the playing
# screen, Escape ends it, and nothing is left behind: no copy of the set in
# the game's Levels folder, no progress recorded for it, no temporary file.
#
# Usage: play_in_3d_test.sh DIST_FOLDER   (E2E_SHOT: the tests' grabber;
# E2E_KEEP=folder keeps the screenshots)
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/looks.sh"
[ $# -eq 1 ] || { echo "usage: $0 DIST_FOLDER" >&2; exit 2; }
dist="$(cd "$1" && pwd)"

e2e_setup
# A player who never started the game: no display mode chosen yet, so the
# game opens a window of its own size instead of its setup.
e2e_game_folder "$dist"
export TMPDIR="$E2E_WORK/tmp" XDG_RUNTIME_DIR="$E2E_WORK/runtime"
mkdir -p "$TMPDIR" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# The game refuses a broken --play at once, without a window.
code=0
(cd "$GAME" && ./calbra-game --play) >/dev/null 2>&1 || code=$?
[ "$code" -eq 2 ] || e2e_fail "calbra-game --play without a file ended with $code, not 2"
code=0
(cd "$GAME" && ./calbra-game --play "$E2E_WORK/none.niv" --level x) >/dev/null 2>&1 || code=$?
[ "$code" -eq 2 ] || e2e_fail "calbra-game --level x ended with $code, not 2"

# Two levels; level 1 is the one played: the ball one slide from its flame.
blank=VVVVVVVVVVVVVVVV
set="$E2E_WORK/author.niv"
e2e_level_set "$set" \
  "BVVVVVVCVVVVVVVF" $blank $blank $blank $blank $blank $blank $blank $blank $blank $blank $blank \
  $blank $blank $blank $blank "VVBVVVVVVVFVVVVC" $blank $blank $blank $blank $blank $blank $blank

e2e_start "$GAME" ./calbra-editor "$set"
editor=$E2E_PID
editor_win=$(e2e_wait_window '^CALBRA - ' 60) || e2e_fail "the editor's window did not open"
# A click on the window's face (the authorship notice) makes it the active
# window, which its shortcuts need.
e2e_click "$editor_win" 696 20
e2e_keys "$editor_win" Next   # Page Down: level 1
e2e_keys "$editor_win" F5
win=$(e2e_wait_window '^Calbra$' 60) || e2e_fail "F5 did not open the game's window"
# Straight to the playing screen: no intro, menu or set choice.
e2e_wait_look game "$win" 30 "${LOOK_GAME[@]}"
copies=$(ls -A "$GAME/Levels")
[ -n "$copies" ] || e2e_fail "the game plays no copy of the set"
# The click gave the editor the keyboard; the game's window takes it back.
xdotool windowfocus "$win"
e2e_keys "$win" Escape
end=$((SECONDS + 20))
while [ -n "$(xdotool search --onlyvisible --name '^Calbra$' 2>/dev/null)" ]; do
  [ $SECONDS -lt $end ] || e2e_fail "the game did not end when the player left the playing screen"
  sleep 0.1
done
end=$((SECONDS + 10))
while [ -n "$(ls -A "$TMPDIR")" ]; do
  [ $SECONDS -lt $end ] || e2e_fail "temporary files left: $(ls -A "$TMPDIR")"
  sleep 0.1
done
[ -z "$(ls -A "$GAME/Levels")" ] || e2e_fail "left in the game's Levels folder: $(ls -A "$GAME/Levels")"
! grep -q 'calbra-play' "$GAME/Ini/Niveaux.ini" 2>/dev/null || e2e_fail "progress recorded for the copy: $(cat "$GAME/Ini/Niveaux.ini")"
kill -0 "$editor" 2>/dev/null || e2e_fail "the editor ended with the game"
echo "play in 3D passed"
