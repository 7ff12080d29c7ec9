#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game under a real window manager (openbox), as a desktop player has it:
# the window names itself to the desktop (WM_CLASS as the menu entry's
# StartupWMClass, _NET_WM_PID, its icon); maximised it fills the screen's
# work area to its corners; F11 makes it full screen and back, and the
# choice is kept; minimised it takes no processor time; and the mouse alone
# plays: a click leaves the intro, chooses "Play" and the set, and a click on
# the tile in line with the ball pushes it onto the flame.
#
# Usage: window_manager_test.sh DIST_FOLDER   (E2E_SHOT: the tests' grabber)
source "$(dirname "$0")/lib.sh"
[ $# -eq 1 ] || { echo "usage: $0 DIST_FOLDER" >&2; exit 2; }
dist="$(cd "$1" && pwd)"
command -v openbox >/dev/null || e2e_fail "openbox is not installed (scripts/packages.txt)"
[ -n "${E2E_SHOT:-}" ] || e2e_fail "E2E_SHOT (calbra-e2e-shot) is needed"

e2e_setup 1280x1024x24
e2e_game_folder "$dist"
options="$GAME/Ini/Options.ini"
printf '[Options]\nResolution=800x600:0@0\n' >"$options"
# "Souris": the ball in row 6 with the flame further right in the same row.
e2e_level_set "$GAME/Levels/Souris.niv" \
  WWWWWWWWWWWWWWWW WVVVVVVVVVVVVVVW WVVVVVVVVVVVVVVW WVVVVVVVVVVVVVVW \
  WVVVVVVVVVVVVVVW WVVVVVVVVVVVVVVW WVBVVVVVVVVVVFVW WVVVVVVVVVVVVVVW \
  WVVVVVVVVVVVVVVW WVVVVVVVVVVVVVVW WVVVVVVVVVVVVVCW WWWWWWWWWWWWWWWW \
  \
  WWWWWWWWWWWWWWWW WBVVVFVVVVVVVVVW WVVVVVVVVVVVVVVW WVVVVVVVVVVVVVVW \
  WVVVVVVVVVVVVVVW WVVVVVVVVVVVVVVW WVVVVVVVVVVVVVVW WVVVVVVVVVVVVVVW \
  WVVVVVVVVVVVVVVW WVVVVVVVVVVVVVVW WVVVVVVVVVVVVVCW WWWWWWWWWWWWWWWW

openbox >"$E2E_WORK/openbox.log" 2>&1 &
E2E_PIDS+=($!)
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || e2e_fail "openbox did not start"

e2e_start "$GAME" ./calbra-game
game=$E2E_PID
win=$(e2e_wait_window '^Calbra$' 60) || e2e_fail "the game opened no window"

# Who the window is.
xprop -id "$win" WM_CLASS _NET_WM_PID _NET_WM_ICON >"$E2E_WORK/xprop.txt"
props=$(grep -E '^(WM_CLASS|_NET_WM_PID)|Icon \(' "$E2E_WORK/xprop.txt" || true)
grep -q 'WM_CLASS(STRING) = "calbra", "Calbra"' <<<"$props" || e2e_fail "WM_CLASS: $props"
wmclass=$(awk -F= '/^StartupWMClass=/ { print $2 }' "$(dirname "$0")/../../data/desktop/calbra.desktop")
grep -q "WM_CLASS.*\"$wmclass\"\$" <<<"$props" || e2e_fail "WM_CLASS does not end in StartupWMClass $wmclass"
grep -q "_NET_WM_PID(CARDINAL) = $game\$" <<<"$props" || e2e_fail "_NET_WM_PID: $props"
grep -q 'Icon (64 x 64)' <<<"$props" || e2e_fail "no 64 x 64 _NET_WM_ICON"

size() { xdotool getwindowgeometry "$win" | awk '/Geometry/ { print $2 }'; }
wait_size() { # wait_size PATTERN WHAT
  local end=$((SECONDS + 20))
  while [ $SECONDS -lt $end ]; do [[ "$(size)" =~ $1 ]] && return 0; sleep 0.1; done
  e2e_fail "$2: the window is $(size)"
}
wait_size '^800x600$' "opened"

# A click leaves the intro for the menu, whose foam reaches every corner.
read -r w h < <(size | tr x ' ')
e2e_click "$win" $((w / 2)) $((h / 2))
# Waits until each corner's 24 x 24 square of a W x H window is lit:
# lit_corners NAME W H
lit_corners() {
  e2e_wait_look "$1" "$win" 30 "0 0 24 24 l 8 255" "$(($2 - 24)) 0 24 24 l 8 255" \
    "0 $(($3 - 24)) 24 24 l 8 255" "$(($2 - 24)) $(($3 - 24)) 24 24 l 8 255"
}
lit_corners menu-window "$w" "$h"

# Maximised by the window manager: the whole width, the work area's height.
"$E2E_SHOT" state "$win" add MAXIMIZED_VERT MAXIMIZED_HORZ || e2e_fail "could not ask to maximise"
wait_size '^1280x(9[0-9][0-9]|10[0-9][0-9])$' "maximised"
read -r w h < <(size | tr x ' ')
lit_corners menu-maximised "$w" "$h"

# F11: full screen; F11 again: the maximised window. The choice is kept.
e2e_keys "$win" F11
wait_size '^1280x1024$' "after F11"
xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN || e2e_fail "not full screen after F11"
lit_corners menu-full-screen 1280 1024
[ "$(e2e_ini "$options" Options FullScreen)" = 1 ] || e2e_fail "FullScreen=1 not kept: $(cat "$options")"
e2e_keys "$win" F11
wait_size "^${w}x${h}\$" "after F11 again"
xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN && e2e_fail "still full screen after F11 again"
[ "$(e2e_ini "$options" Options FullScreen)" = 0 ] || e2e_fail "FullScreen=0 not kept: $(cat "$options")"

# Minimised: (almost) no processor time; restored: frames again.
ticks() { awk '{ print $14 + $15 }' "/proc/$game/stat"; }
hz=$(getconf CLK_TCK)
xdotool windowminimize "$win"
# A busy machine may take a moment to hand the game the news; from then on it
# stays idle (at most a tick a second).
idle=""
for _ in $(seq 10); do
  t0=$(ticks); sleep 1; t1=$(ticks)
  [ $((t1 - t0)) -le 1 ] && { idle=yes; break; }
done
[ -n "$idle" ] || e2e_fail "minimised, the game still took $((t1 - t0)) ticks a second"
t0=$(ticks); sleep 2; t1=$(ticks)
[ $((t1 - t0)) -le 2 ] || e2e_fail "minimised, the game woke up ($((t1 - t0)) ticks in 2 s)"
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowmap --sync "$win"
sleep 0.5
t0=$(ticks); sleep 2; t1=$(ticks)
# (Drawing back to back takes what a busy machine leaves it, a few ticks at least.)
[ $((t1 - t0)) -ge $((hz / 20)) ] || e2e_fail "restored, the game drew nothing ($((t1 - t0)) ticks in 2 s)"

# The mouse alone: "Play" in front of the prism, then the set's name (0.5
# units below the middle, the front camera 4.375 units away).
read -r w h < <(size | tr x ' ')
e2e_click "$win" $((w / 2)) $((h / 2))
sleep 1
name_y=$(awk -v w="$w" -v h="$h" 'BEGIN {
  t = sin(3.14159265 / 8) / cos(3.14159265 / 8); a = w / h
  if (a < 4 / 3) t = t * 4 / 3 / a
  printf "%d", (1 + 0.5 / (4.375 * t)) / 2 * h }')
e2e_click "$win" $((w / 2)) "$name_y"
sleep 2
# The camera straight down (7), then a click on the flame's tile, in line
# with the ball: it rolls there and puts the flame out; the next level shows.
e2e_keys "$win" 7
read -r x y < <(awk -v w="$w" -v h="$h" 'BEGIN {
  t = sin(3.14159265 / 8) / cos(3.14159265 / 8); a = w / h
  if (a < 4 / 3) t = t * 4 / 3 / a
  # Eye (8, 17, 6) looking at (8, 0, 5.9); the tile (13, 6) at its middle.
  fx = 0; fy = -17; fz = -0.1; n = sqrt(fy * fy + fz * fz); fy /= n; fz /= n
  ux = 0; uy = -fz; uz = fy
  dx = 5.5; dy = -17; dz = 0.5
  cx = dx; cy = dy * uy + dz * uz; cz = dy * fy + dz * fz
  printf "%d %d\n", (cx / (cz * t * a) + 1) / 2 * w, (1 - cy / (cz * t)) / 2 * h }')
sleep 0.5
e2e_click "$win" "$x" "$y"
sleep 3
e2e_keys "$win" Escape
progress="$GAME/Ini/Niveaux.ini"
end=$((SECONDS + 20))
while [ "$(e2e_ini "$progress" Souris Max)" != 1 ] && [ $SECONDS -lt $end ]; do sleep 0.2; done
[ "$(e2e_ini "$progress" Souris Max)" = 1 ] || e2e_fail "the click did not solve level 0: $(cat "$progress" 2>/dev/null)"

e2e_close "$win"
e2e_wait_exit "$game" 20 "the game"
echo "window manager test passed"
