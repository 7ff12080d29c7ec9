# SPDX-License-Identifier: GPL-3.0-or-later
# How the game's screens look in an 800 x 600 window: a few regions each, as
# rules for e2e_look_matches ("X Y W H CHANNEL MIN MAX", colours 0 to 255).
# The values come from the finished screens with the game's own pictures and
# leave wide margins; particles cross the regions now and then, which is why
# the tests poll until a look is seen rather than judge one frame.
#
# Where things lie: the front screens look from 4.375 units, so with the 45
# degree view one unit is about 166 pixels across and 166 down from the
# middle (400, 300); the intro and the congratulations look from 3 units.

# The intro's black background: both left corners.
LOOK_INTRO_BLACK=(
  "0 0 200 150 l 0 8"
  "0 450 200 150 l 0 8"
)
# The credit picture fading in in the middle, on black.
LOOK_INTRO_PICTURE=("${LOOK_INTRO_BLACK[@]}" "330 250 200 80 l 20 255")

# The foam background of the menu, the level-set choice, the options and the
# help page: dark blue in the top left corner.
LOOK_FOAM=(
  "0 0 120 90 l 8 60"
  "0 0 120 90 b-r 15 80"
)
# The menu: the prism's front face in the middle, its label row free of the
# options screen's red title. Play is green, Options blue, Help violet, Quit red.
FACE_REGION="330 250 200 80"
LOOK_MENU=("${LOOK_FOAM[@]}" "245 35 310 25 r-g -80 5")
LOOK_MENU_PLAY=("${LOOK_MENU[@]}" "330 250 200 80 g-r 20 255" "330 250 200 80 g-b 15 255")
LOOK_MENU_OPTIONS=("${LOOK_MENU[@]}" "330 250 200 80 b-r 30 255" "330 250 200 80 b-g 15 255")
LOOK_MENU_HELP=("${LOOK_MENU[@]}" "330 250 200 80 r-g 15 255" "330 250 200 80 b-g 20 255")
LOOK_MENU_QUIT=("${LOOK_MENU[@]}" "330 250 200 80 r-g 40 255" "330 250 200 80 r-b 40 255")

# The level-set choice: the two arrow pictures left and right of the set's name.
LOOK_CHOICE=("${LOOK_FOAM[@]}" "60 400 60 30 l 100 255" "680 400 60 30 l 100 255")
# The set's name, red, turned 30 degrees about the middle of the screen below
# the title: the long name of the test's second set (set smaller, to fit
# between the arrows) reaches up to the right where a short name leaves the
# foam bare.
NAME_REGION="300 360 200 90"
LOOK_CHOICE_LONG_NAME=("565 280 30 20 r-g 15 255")
LOOK_CHOICE_SHORT_NAME=("565 280 30 20 r-g -60 0")
# The level chooser's panel and heading in the middle of the choice screen.
CHOOSER_REGION="330 260 140 80"

# The options: the selected entry is written in red, the others in white.
LOOK_OPTIONS=("${LOOK_FOAM[@]}" "245 35 310 25 r-g 20 255")
LOOK_OPTIONS_SOUND_ENTRY=("${LOOK_FOAM[@]}" "245 35 310 25 r-g -80 10" "245 205 310 25 r-g 20 255")

# The help page: the sheet covers nearly all of the view, its gold edge
# crossing the lower left corner and the right side where the foam was.
LOOK_HELP=("0 510 120 90 r-b -15 40" "680 400 60 30 r-b -15 40" "680 400 60 30 l 25 100")

# The playing screen: the sky behind the board at the top (no foam), reddish.
LOOK_GAME=("200 0 400 40 r-b 5 120" "200 0 400 40 l 40 255" "0 0 120 90 l 60 255")

# The congratulations: the purple card of the spinning picture in the middle
# (its centre stays inside the card at every angle), over the last frame of
# the playing screen.
LOOK_CONGRATULATIONS=("380 280 40 40 r-g 35 255" "380 280 40 40 b-g -5 255" "200 0 400 40 l 40 255")
