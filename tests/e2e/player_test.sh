#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A player's whole road through calbra-game, with the real program in a window
# of 800 x 600 and keys typed as a person types them:
#   intro -> menu -> level-set choice (stepping between two sets) -> a set of
#   three small levels played to its end -> congratulations (Enter) -> level-set
#   choice (resuming: the level chooser opens) -> menu -> options (both
#   volumes changed) -> menu -> help -> menu -> quit.
# Each screen is recognised on screenshots by the mean colours of a few
# regions; afterwards the progress file, the options file and the exit code
# are checked.
#
# Usage: player_test.sh DIST_FOLDER   (E2E_KEEP=folder keeps the screenshots)
source "$(dirname "$0")/lib.sh"
[ $# -eq 1 ] || { echo "usage: $0 DIST_FOLDER" >&2; exit 2; }
dist="$(cd "$1" && pwd)"
# Time given to keys that must do nothing, before looking that nothing changed.
QUIET="${E2E_QUIET:-1.5}"

e2e_setup
e2e_game_folder "$dist"
printf '[Options]\r\nResolution=800x600:0@0\r\n[Music]\r\nVolume=6\r\n[Sound]\r\nVolume=4\r\n' \
  >"$GAME/Ini/Options.ini"

# "Essai": three levels that take 1, 2 and 4 moves. Level 2 needs the crate:
# it is pushed up first so that the ball stops in column 8 above the flame.
e2e_level_set "$GAME/Levels/Essai.niv" \
  WWWWWWWWWWWWWWWW WBVVVFVVVVVVVVVW WVVVVVVVVVVVVVVW WVVVVVVVVVVVVVVW \
  WVVVVVVVVVVVVVVW WVVVVVVVVVVVVVVW WVVVVVVVVVVVVVVW WVVVVVVVVVVVVVVW \
  WVVVVVVVVVVVVVVW WVVVVVVVVVVVVVVW WVVVVVVVVVVVVVCW WWWWWWWWWWWWWWWW \
  \
  WWWWWWWWWWWWWWWW WBVVVVVFVVVVVVVW WVVVVVVVVVVVVVVW WVVVVVVVVVVVVVVW \
  WVVVVVVVVVVVVVVW WVVVVVVVVVVVVVVW WVVVVVVVVVVVVVFW WVVVVVVVVVVVVVVW \
  WVVVVVVVVVVVVVVW WVVVVVVVVVVVVVVW WVCVVVVVVVVVVVVW WWWWWWWWWWWWWWWW \
  \
  WWWWWWWWWWWWWWWW WBVVVVVVVVVVVVVW WVVVVVVVVVVVVVVW WVVVVVVVVVVVVVVW \
  WVVVVVVVVVVVVVVW WVVVVVVVFVVVVVVW WVVVVVVVVVVVVVVW WVVVVVVVVVVVVVVW \
  WVVVVVVVVVVVVVVW WVVVVVVVVVVVVVVW WVVVVVVVVCVVVVVW WWWWWWWWWWWWWWWW
# A second set with a long name, listed after "Essai"; only stepped over.
other="Zebres et autres animaux"
e2e_level_set "$GAME/Levels/$other.niv" \
  WWWWWWWWWWWWWWWW WBVVVFVVVVVVVVVW WVVVVVVVVVVVVVVW WVVVVVVVVVVVVVVW \
  WVVVVVVVVVVVVVVW WVVVVVVVVVVVVVVW WVVVVVVVVVVVVVVW WVVVVVVVVVVVVVVW \
  WVVVVVVVVVVVVVVW WVVVVVVVVVVVVVVW WVVVVVVVVVVVVVCW WWWWWWWWWWWWWWWW

source "$(dirname "$0")/looks.sh"

e2e_start "$GAME" ./calbra-game
game=$E2E_PID
win=$(e2e_wait_window '^Calbra$' 60) || e2e_fail "the game's window did not open"
read -r _ _ ww wh < <(xdotool getwindowgeometry "$win" | awk '/Geometry/ { split($2, s, "x"); print 0, 0, s[1], s[2] }')
[ "$ww" = 800 ] && [ "$wh" = 600 ] || e2e_fail "window is ${ww}x${wh}, not 800x600"

# Intro: black, then the credit picture fades in in the middle.
e2e_wait_look intro-black "$win" 30 "${LOOK_INTRO_BLACK[@]}"
e2e_wait_look intro-picture "$win" 30 "${LOOK_INTRO_PICTURE[@]}"
e2e_keys "$win" space
e2e_wait_still menu-play "$win" 30 "$FACE_REGION" "${LOOK_MENU_PLAY[@]}"

# Level-set choice: opens on the first set; a step to the next set and back.
e2e_keys "$win" Return
e2e_wait_look choice "$win" 30 "${LOOK_CHOICE[@]}"
first_choice="$E2E_LAST_SHOT"
e2e_keys "$win" Right
e2e_wait_look choice-other "$win" 30 "${LOOK_CHOICE[@]}" "${LOOK_CHOICE_LONG_NAME[@]}"
e2e_keys "$win" Left
e2e_wait_look choice-back "$win" 30 "${LOOK_CHOICE[@]}" "${LOOK_CHOICE_SHORT_NAME[@]}"
# The step is over when the name is back at rest as it first stood.
e2e_wait_same choice-back-at-rest "$win" 30 "$first_choice" "$NAME_REGION" 10

# The set is played from level 0 (no progress yet): no chooser.
e2e_keys "$win" Return
e2e_wait_look game "$win" 30 "${LOOK_GAME[@]}"
# A key during a slide is ignored, so the keys of a move wait until the move
# before has shown on the window and the picture holds still again (the piece
# at rest, the next level built). The keys of one move reach the game in the
# order they were typed.
move() {
  local reference
  E2E_SHOTS=$((E2E_SHOTS + 1))
  reference="$E2E_WORK/shot-$(printf %03d $E2E_SHOTS)-before-$1.ppm"
  e2e_shot "$win" "$reference" || e2e_fail "no picture of the game's window"
  e2e_keys "$win" "$@"
  e2e_wait_settled "after-$(IFS=-; echo "$*")" "$win" 60 "$reference"
}
# The camera fixed above the near edge (key 4), so that only the pieces move.
move 4
move Right                      # level 0
move Right; move Down           # level 1
move Return Up                  # level 2: the crate up to row 1,
move Return Right               # then the ball stops beside it
e2e_keys "$win" Down            # and rolls down: the set is over
e2e_wait_look congratulations "$win" 30 "${LOOK_CONGRATULATIONS[@]}"

# Progress is on disk as soon as the playing screen is gone.
progress="$GAME/Ini/Niveaux.ini"
[ "$(e2e_ini "$progress" :LastLevel Name)" = Essai ] || e2e_fail "last set played is not Essai: $(cat "$progress" 2>/dev/null)"
[ "$(e2e_ini "$progress" Essai Max)" = 2 ] || e2e_fail "Essai Max is not 2: $(cat "$progress")"
[ "$(e2e_ini "$progress" Essai Nb)" = 2 ] || e2e_fail "Essai Nb is not 2: $(cat "$progress")"
[ -z "$(e2e_ini "$progress" "$other" Max)" ] || e2e_fail "$other has progress though it was not played"

# Other keys do not leave the congratulations; Enter does, as Escape does.
e2e_keys "$win" a Left
sleep "$QUIET"
e2e_wait_look congratulations-stays "$win" 3 "${LOOK_CONGRATULATIONS[@]}"
e2e_keys "$win" Return
e2e_wait_look choice-again "$win" 30 "${LOOK_CHOICE[@]}"
before="$E2E_LAST_SHOT"
# Resuming Essai: levels 0 to 2 reached, so the level chooser opens.
e2e_keys "$win" Return
e2e_wait_change chooser "$win" 30 "$before" "$CHOOSER_REGION" 12
e2e_keys "$win" Escape
e2e_wait_same chooser-closed "$win" 30 "$before" "$CHOOSER_REGION" 12
e2e_keys "$win" Escape
e2e_wait_still menu-again "$win" 30 "$FACE_REGION" "${LOOK_MENU_PLAY[@]}"

# Options: one turn to the right (1 s), then Enter.
e2e_keys "$win" Right
e2e_wait_still menu-options "$win" 30 "$FACE_REGION" "${LOOK_MENU_OPTIONS[@]}"
e2e_keys "$win" Return
e2e_wait_look options "$win" 30 "${LOOK_OPTIONS[@]}"
# Music 6 -> 5; sound 4 -> 6 (down to the sound scale first).
e2e_keys "$win" Left Down Right Right
e2e_wait_look options-sound "$win" 30 "${LOOK_OPTIONS_SOUND_ENTRY[@]}"
e2e_keys "$win" Escape
e2e_wait_still menu-after-options "$win" 30 "$FACE_REGION" "${LOOK_MENU_PLAY[@]}"
options="$GAME/Ini/Options.ini"
[ "$(e2e_ini "$options" Music Volume)" = 5 ] || e2e_fail "music volume not stored as 5: $(cat "$options")"
[ "$(e2e_ini "$options" Sound Volume)" = 6 ] || e2e_fail "sound volume not stored as 6: $(cat "$options")"
[ "$(e2e_ini "$options" Options Resolution)" = 800x600:0@0 ] || e2e_fail "display mode changed: $(cat "$options")"

# Help: two turns to the right.
e2e_keys "$win" Right
e2e_wait_still menu-options2 "$win" 30 "$FACE_REGION" "${LOOK_MENU_OPTIONS[@]}"
e2e_keys "$win" Right
e2e_wait_still menu-help "$win" 30 "$FACE_REGION" "${LOOK_MENU_HELP[@]}"
e2e_keys "$win" Return
e2e_wait_look help "$win" 30 "${LOOK_HELP[@]}"
e2e_keys "$win" Left Right Up Down a # nothing leaves the help but Enter, space, Escape
sleep "$QUIET"
e2e_wait_look help-stays "$win" 3 "${LOOK_HELP[@]}"
e2e_keys "$win" Escape
e2e_wait_still menu-after-help "$win" 30 "$FACE_REGION" "${LOOK_MENU_PLAY[@]}"

# Quit: Escape brings the quit face to the front at once, Enter confirms.
e2e_keys "$win" Escape
e2e_wait_still menu-quit "$win" 30 "$FACE_REGION" "${LOOK_MENU_QUIT[@]}"
e2e_keys "$win" Return
e2e_wait_exit "$game" 15 "the game"

# Nothing changed on disk by the last screens.
[ "$(e2e_ini "$progress" Essai Max)" = 2 ] && [ "$(e2e_ini "$progress" Essai Nb)" = 2 ] \
  || e2e_fail "progress changed after the set: $(cat "$progress")"
[ "$(e2e_ini "$options" Music Volume)" = 5 ] && [ "$(e2e_ini "$options" Sound Volume)" = 6 ] \
  || e2e_fail "volumes changed after the options: $(cat "$options")"
[ "$(stat -c %s "$GAME/Levels/Essai.niv")" = 576 ] || e2e_fail "the level set file changed"
echo "player road passed"
