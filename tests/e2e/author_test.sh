#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A level author's road: the real calbra-editor in the game's folder, driven
# with the mouse and the keyboard. A level is painted (tiles picked from the
# palette, a wall dragged across the board, a tile erased with the right
# button, the ball moved by painting it again), the check refuses a level
# without a crate, the level is tested with the arrow keys, saved under a new
# name into the game's Levels folder, changed once more and saved by the
# question on closing. Then the real calbra-game lists that set and plays it
# to its end.
#
# Usage: author_test.sh DIST_FOLDER   (E2E_SHOT: the tests' grabber;
# E2E_KEEP=folder keeps the screenshots)
source "$(dirname "$0")/lib.sh"
[ $# -eq 1 ] || { echo "usage: $0 DIST_FOLDER" >&2; exit 2; }
dist="$(cd "$1" && pwd)"
[ -x "$dist/calbra-editor" ] || e2e_fail "no calbra-editor in $dist"

e2e_setup
e2e_game_folder "$dist"

# The editor's window: the board's cells are 38 pixels from (24, 48); the
# palette's pictures at x 688 from y 64 every 48 pixels; Play at (656, 408);
# Save As is the fourth button of the tool bar at (24, 0).
cell_x() { echo $((24 + 38 * $1 + 19)); }
cell_y() { echo $((48 + 38 * $1 + 19)); }
cell_region() { echo "$((24 + 38 * $1 + 6)) $((48 + 38 * $2 + 6)) 26 26"; }
pick() { # wall flame ball crate floor
  local i
  case "$1" in wall) i=0 ;; flame) i=1 ;; ball) i=2 ;; crate) i=3 ;; floor) i=4 ;; esac
  e2e_click "$editor_win" 707 $((83 + 48 * i))
}
paint() { e2e_click "$editor_win" "$(cell_x "$1")" "$(cell_y "$2")" "${3:-1}"; }

e2e_start "$GAME" ./calbra-editor
editor=$E2E_PID
editor_win=$(e2e_wait_window '^CALBRA - ' 60) || e2e_fail "the editor's window did not open"
shot() { E2E_SHOTS=$((E2E_SHOTS + 1)); local f="$E2E_WORK/editor-$E2E_SHOTS-$1.ppm"; e2e_shot "$editor_win" "$f"; e2e_keep "$f" "editor-$1"; echo "$f"; }
mean_of() { e2e_means "$1" "$(cell_region "$2" "$3")"; }
# Two cells look alike when their mean colours are within a few steps.
alike() {
  local a b ar ag ab br bg bb
  read -r ar ag ab <<<"$1"; read -r br bg bb <<<"$2"
  local d=$(((ar > br ? ar - br : br - ar) + (ag > bg ? ag - bg : bg - ag) + (ab > bb ? ab - bb : bb - ab)))
  [ "$d" -le 12 ]
}
# True when a cell shows what is expected; otherwise E2E_CHECK says why.
cell_is() { # picture column row floor|not-floor|"R G B" what
  local got
  got=$(mean_of "$1" "$2" "$3")
  case "$4" in
    floor) alike "$got" "$floor" && return 0; E2E_CHECK="$5: cell ($2, $3) shows $got, not the floor $floor" ;;
    not-floor) alike "$got" "$floor" || return 0; E2E_CHECK="$5: cell ($2, $3) shows the floor" ;;
    *) alike "$got" "$4" && return 0; E2E_CHECK="$5: cell ($2, $3) shows $got, not $4" ;;
  esac
  return 1
}
expect_cell() { cell_is "$@" || e2e_fail "$E2E_CHECK"; }
# Takes screenshots until a check (a function given the picture) passes, as
# the editor shows what it was sent in its own time; prints the picture.
shot_when() { # name timeout check
  local end=$((SECONDS + $2)) picture
  while :; do
    picture=$(shot "$1")
    "$3" "$picture" && { echo "$picture"; return 0; }
    [ $SECONDS -lt $end ] || e2e_fail "$1 not seen within $2 s: $E2E_CHECK"
    sleep 0.2
  done
}
# Waits until no visible window has a title matching the pattern.
wait_no_window() { # pattern timeout what
  local end=$((SECONDS + $2))
  while [ -n "$(xdotool search --onlyvisible --name "$1" 2>/dev/null)" ]; do
    [ $SECONDS -lt $end ] || e2e_fail "$3"
    sleep 0.1
  done
}

# Waits for a dialog of the editor (a visible window of its own besides the
# main one, larger than a tool tip) and until its picture holds still (a
# blinking text cursor aside); prints its id.
wait_dialog() { # timeout what
  local end=$((SECONDS + $1)) id="" w h candidate size
  while [ -z "$id" ]; do
    for candidate in $(xdotool search --onlyvisible --pid "$editor" 2>/dev/null | grep -vx "$editor_win" || true); do
      size=$(xdotool getwindowgeometry "$candidate" 2>/dev/null | awk '/Geometry/ { split($2, s, "x"); print s[1], s[2] }')
      read -r w h <<<"${size:-0 0}"
      [ "$w" -ge 150 ] && [ "$h" -ge 80 ] && { id=$candidate; break; }
    done
    [ -n "$id" ] || { [ $SECONDS -lt $end ] || e2e_fail "$2 did not open"; sleep 0.1; }
  done
  e2e_grid "$w" "$h"
  local a="$E2E_WORK/dialog-a" b="$E2E_WORK/dialog-b"
  "$E2E_SHOT" "$id" "$a.ppm" "${E2E_GRID[@]}" >"$a.means" 2>/dev/null || true
  while :; do
    sleep 0.3
    if "$E2E_SHOT" "$id" "$b.ppm" "${E2E_GRID[@]}" >"$b.means" 2>/dev/null &&
       [ "$(e2e_grid_distance "$a.means" "$b.means")" -lt 8 ]; then
      break
    fi
    [ $SECONDS -lt $end ] || e2e_fail "$2 never held still"
    mv "$b.means" "$a.means"
  done
  echo "$id"
}

# The window is drawn once the board shows floor where the palette shows the
# ball's picture (an unpainted window is one colour).
new_set_drawn() {
  floor=$(mean_of "$1" 7 5)
  local c
  for c in "0 0" "15 11" "8 6"; do cell_is "$1" $c floor "a new set is empty floor" || return 1; done
  ! alike "$(e2e_means "$1" "688 $((64 + 96)) 38 38")" "$floor" || { E2E_CHECK="the palette is not drawn"; return 1; }
}
start=$(shot_when start 30 new_set_drawn)
floor=$(mean_of "$start" 7 5)

# Paint: the ball at (3, 3), then again at (0, 0), which moves it; flames at
# (5, 0), (10, 0) and (8, 5); a wall dragged along row 2.
pick ball; paint 3 3; paint 0 0
pick flame; paint 5 0; paint 10 0; paint 8 5
pick wall
xdotool mousemove --window "$editor_win" "$(cell_x 0)" "$(cell_y 2)" mousedown 1
for c in $(seq 1 15); do xdotool mousemove --window "$editor_win" "$(cell_x $c)" "$(cell_y 2)"; sleep 0.05; done
# Dragged beyond the board's right edge: the edge cell is painted.
xdotool mousemove --window "$editor_win" 700 "$(cell_y 2)"; sleep 0.05
xdotool mouseup 1
# The right button puts floor back.
paint 8 5 3
all_painted() {
  local flame wall c
  flame=$(mean_of "$1" 5 0)
  wall=$(mean_of "$1" 7 2)
  cell_is "$1" 3 3 floor "the ball painted again left its first cell" &&
    cell_is "$1" 0 0 not-floor "the ball" &&
    cell_is "$1" 5 0 not-floor "a flame" &&
    cell_is "$1" 10 0 "$flame" "the second flame" &&
    cell_is "$1" 8 5 floor "the erased flame" || return 1
  for c in 0 15; do cell_is "$1" "$c" 2 "$wall" "the dragged wall" || return 1; done
}
painted=$(shot_when painted 30 all_painted)
ball=$(mean_of "$painted" 0 0)
flame=$(mean_of "$painted" 5 0)
alike "$ball" "$flame" && e2e_fail "the ball and the flame look alike"

# No crate yet: the test refuses to start and says why; Enter closes the box.
e2e_click "$editor_win" 674 426
e2e_wait_window '^Erreur$' 30 >/dev/null || e2e_fail "no error box for a level without a crate"
xdotool key Return
wait_no_window '^Erreur$' 30 "the error box stayed"

pick crate; paint 15 11
crate_painted() { cell_is "$1" 15 11 not-floor "the crate"; }
crate=$(mean_of "$(shot_when crate 30 crate_painted)" 15 11)

# Test mode: the ball rolls right along row 0 over both flames to the edge.
# (The editor takes the click and then the key in the order they were sent.)
e2e_click "$editor_win" 674 426
e2e_keys "$editor_win" Right
ball_rolled() {
  local c
  cell_is "$1" 15 0 "$ball" "the ball after rolling right" || return 1
  for c in 0 5 10; do cell_is "$1" "$c" 0 floor "row 0 after the ball rolled" || return 1; done
}
tested=$(shot_when tested 30 ball_rolled)
expect_cell "$tested" 15 11 "$crate" "the crate during the test"
# Escape ends the test: the level as painted, unchanged by the test's moves.
e2e_keys "$editor_win" Escape
test_ended() { cell_is "$1" 0 0 "$ball" "the ball after the test"; }
stopped=$(shot_when stopped 30 test_ended)
expect_cell "$stopped" 5 0 "$flame" "the flame after the test"
expect_cell "$stopped" 15 0 floor "the test's last cell after the test"

# Save As into the game's Levels folder, which the dialog opens on.
set_name="Mon essai"
e2e_click "$editor_win" 187 20
wait_dialog 30 "the Save As dialog" >/dev/null
e2e_screen save-dialog
xdotool type --delay 40 "$set_name"
xdotool key Return
end=$((SECONDS + 30))
while [ ! -s "$GAME/Levels/$set_name.niv" ] && [ $SECONDS -lt $end ]; do sleep 0.1; done
[ -f "$GAME/Levels/$set_name.niv" ] || e2e_fail "no $set_name.niv in the game's Levels: $(ls "$GAME/Levels")"
expected="BVVVVFVVVVFVVVVV"
expected+="VVVVVVVVVVVVVVVV"
expected+="WWWWWWWWWWWWWWWW"
for _ in $(seq 8); do expected+="VVVVVVVVVVVVVVVV"; done
expected+="VVVVVVVVVVVVVVVC"
[ "$(cat "$GAME/Levels/$set_name.niv")" = "$expected" ] \
  || e2e_fail "saved level is not what was painted: $(fold -w16 "$GAME/Levels/$set_name.niv")"

# One more wall, then closing: the question comes; Annuler keeps the window,
# Oui saves to the same file and closes.
pick wall; paint 7 7
wall_painted() { cell_is "$1" 7 7 not-floor "the last wall"; }
shot_when last-wall 30 wall_painted >/dev/null
e2e_close "$editor_win"
question=$(wait_dialog 30 "the question on closing")
e2e_screen close-question
kill -0 "$editor" 2>/dev/null || e2e_fail "the editor closed with unsaved changes"
xdotool key Escape
end=$((SECONDS + 30))
while xdotool search --onlyvisible --pid "$editor" 2>/dev/null | grep -qx "$question"; do
  [ $SECONDS -lt $end ] || e2e_fail "the question stayed after Escape"
  sleep 0.1
done
kill -0 "$editor" 2>/dev/null || e2e_fail "the editor closed though the question was cancelled"
[ "$(cat "$GAME/Levels/$set_name.niv")" = "$expected" ] || e2e_fail "cancelling the question changed the file"
e2e_close "$editor_win"
wait_dialog 30 "the question on closing, again" >/dev/null
xdotool key Return
e2e_wait_exit "$editor" 20 "the editor"
expected="${expected:0:119}W${expected:120}"
[ "$(cat "$GAME/Levels/$set_name.niv")" = "$expected" ] \
  || e2e_fail "saving on closing did not write the last change: $(fold -w16 "$GAME/Levels/$set_name.niv")"

# The game lists the new set (the only one in its folder) and plays it.
source "$(dirname "$0")/looks.sh"
printf '[Options]\nResolution=800x600:0@0\n' >"$GAME/Ini/Options.ini"
e2e_start "$GAME" ./calbra-game
game=$E2E_PID
win=$(e2e_wait_window '^Calbra$' 60) || e2e_fail "the game's window did not open"
e2e_wait_look intro "$win" 30 "${LOOK_INTRO_BLACK[@]}"
e2e_keys "$win" space
e2e_wait_still menu "$win" 30 "$FACE_REGION" "${LOOK_MENU_PLAY[@]}"
e2e_keys "$win" Return
e2e_wait_look choice "$win" 30 "${LOOK_CHOICE[@]}"
e2e_keys "$win" Return
e2e_wait_look game "$win" 30 "${LOOK_GAME[@]}"
e2e_keys "$win" Right
e2e_wait_look congratulations "$win" 30 "${LOOK_CONGRATULATIONS[@]}"
progress="$GAME/Ini/Niveaux.ini"
[ "$(e2e_ini "$progress" :LastLevel Name)" = "$set_name" ] || e2e_fail "the game did not play $set_name: $(cat "$progress" 2>/dev/null)"
[ "$(e2e_ini "$progress" "$set_name" Nb)" = 0 ] || e2e_fail "progress of $set_name: $(cat "$progress")"
# The window's close button ends the game with code 0.
e2e_close "$win"
e2e_wait_exit "$game" 20 "the game"
echo "author road passed"
