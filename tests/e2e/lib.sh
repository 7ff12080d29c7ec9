# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the end-to-end tests: a private X server, a copy of the game's
# folder, windows found by title, keys and clicks sent through XTest, and
# tolerant looks at screenshots (mean colours of a few regions).
#
# Each test runs on an X server of its own, so no other window takes its keys
# or covers its pictures, whatever else runs at the same time.
set -euo pipefail

E2E_WORK=""
E2E_PIDS=()
E2E_SHOTS=0

e2e_fail() {
  echo "FAIL: $*" >&2
  if [ -n "${E2E_LAST_SHOT:-}" ] && [ -f "$E2E_LAST_SHOT" ] && [ -n "${E2E_KEEP:-}" ]; then
    e2e_keep "$E2E_LAST_SHOT" failed
    echo "last screenshot kept in $E2E_KEEP/failed.png" >&2
  fi
  exit 1
}

e2e_log() { echo "[$(date +%T.%N | cut -c1-12)] $*"; }

e2e_cleanup() {
  local pid i
  # Children first, then the X server (the last started is the first ended).
  # A program that does not end on SIGTERM within two seconds is killed.
  for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
    pid=${E2E_PIDS[$i]}
    kill "$pid" 2>/dev/null || continue
    for _ in $(seq 20); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
  done
  for pid in "${E2E_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  if [ -n "$E2E_WORK" ] && [ -z "${E2E_KEEP_WORK:-}" ]; then rm -rf "$E2E_WORK"; fi
}

# A temporary folder for the test (E2E_WORK) and an X server of its own
# (DISPLAY), both removed when the script ends. E2E_KEEP=folder keeps the
# screenshot of a failed check there.
e2e_setup() {
  E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/calbra-e2e.XXXXXX")
  trap e2e_cleanup EXIT
  trap 'exit 130' INT TERM
  local size="${1:-1280x1024x24}" fifo="$E2E_WORK/.display"
  Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  E2E_PIDS+=($!)
  local n=""
  for _ in $(seq 100); do
    n=$(tr -dc 0-9 <"$fifo" 2>/dev/null || true)
    [ -n "$n" ] && break
    kill -0 "${E2E_PIDS[0]}" 2>/dev/null || e2e_fail "the X server did not start"
    sleep 0.05
  done
  [ -n "$n" ] || e2e_fail "the X server gave no display number"
  export DISPLAY=":$n"
  export MAGICK_THREAD_LIMIT=1 # ImageMagick's threads only spin on a busy machine
  export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" CALBRA_NO_BROWSER=1
  unset QT_QPA_PLATFORM
}

# A copy of the game's folder (programs and data) at $E2E_WORK/game, without
# any player's files: no options, no progress, no level sets.
e2e_game_folder() {
  local dist="$1"
  [ -x "$dist/calbra-game" ] || e2e_fail "no calbra-game in $dist"
  cp -r "$dist" "$E2E_WORK/game"
  rm -f "$E2E_WORK/game/Ini/Options.ini" "$E2E_WORK/game/Ini/Niveaux.ini" "$E2E_WORK/game/Levels/"*
  GAME="$E2E_WORK/game"
}

# Writes a level set: e2e_level_set FILE ROWS... with 12 rows of 16 tile
# letters per level, levels one after the other (192 bytes each).
e2e_level_set() {
  local file="$1"; shift
  [ $(($# % 12)) -eq 0 ] || e2e_fail "a level has 12 rows"
  local row
  : >"$file"
  for row in "$@"; do
    [ ${#row} -eq 16 ] || e2e_fail "row '$row' is not 16 tiles"
    printf '%s' "$row" >>"$file"
  done
}

# Starts a program in the background from folder $1; its id goes to E2E_PID.
e2e_start() {
  local folder="$1"; shift
  (cd "$folder" && exec "$@") >"$E2E_WORK/$(basename "$1").log" 2>&1 &
  E2E_PID=$!
  E2E_PIDS+=("$E2E_PID")
}

# Waits for a visible window whose title matches the pattern; prints its id.
e2e_wait_window() {
  local pattern="$1" timeout="${2:-20}" id=""
  local end=$((SECONDS + timeout))
  while [ $SECONDS -lt $end ]; do
    id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# Screenshot of a window (the frame as the X server shows it) into a PPM file.
# E2E_SHOT names the tests' own grabber (calbra-e2e-shot); without it
# ImageMagick does the work, more slowly.
e2e_shot() {
  local window="$1" file="$2"
  E2E_LAST_SHOT="$file"
  if [ -n "${E2E_SHOT:-}" ]; then
    "$E2E_SHOT" "$window" "$file" 2>/dev/null
  else
    import -silent -window "$window" "ppm:$file" 2>/dev/null
  fi
}

# Keeps a copy of a screenshot as PNG in E2E_KEEP, when that is set.
e2e_keep() {
  [ -n "${E2E_KEEP:-}" ] || return 0
  convert "$1" "$E2E_KEEP/$2.png" 2>/dev/null || true
}

# Mean colour of regions: e2e_means FILE "X Y W H" ... prints one line
# "R G B" (0 to 255) per region, in the order given.
e2e_means() {
  local file="$1"; shift
  if [ -n "${E2E_SHOT:-}" ]; then
    "$E2E_SHOT" - "$file" "$@"
    return
  fi
  local args=() r x y w h
  for r in "$@"; do
    read -r x y w h <<<"$r"
    args+=("(" -clone 0 -crop "${w}x${h}+${x}+${y}" +repage ")")
  done
  convert "$file" "${args[@]}" -delete 0 \
    -format '%[fx:int(255*mean.r+0.5)] %[fx:int(255*mean.g+0.5)] %[fx:int(255*mean.b+0.5)]\n' info:
}

# True when every rule holds on the picture. A rule is
#   "X Y W H CH MIN MAX"
# CH is r, g, b (one channel's mean), a difference of two of them (r-g, r-b,
# g-r, g-b, b-r, b-g), l (the mean of the three) or d (how far the region's
# mean strays from grey: max - min of the three channels).
e2e_look_matches() {
  local file="$1"; shift
  local regions=() rules=("$@") rule x y w h ch lo hi
  for rule in "$@"; do
    read -r x y w h ch lo hi <<<"$rule"
    regions+=("$x $y $w $h")
  done
  local i=0 R G B v
  E2E_LOOK=""
  local ok=0
  while read -r R G B; do
    read -r x y w h ch lo hi <<<"${rules[$i]}"
    case "$ch" in
      r) v=$R ;; g) v=$G ;; b) v=$B ;;
      r-g) v=$((R - G)) ;; r-b) v=$((R - B)) ;; g-r) v=$((G - R)) ;;
      g-b) v=$((G - B)) ;; b-r) v=$((B - R)) ;; b-g) v=$((B - G)) ;;
      l) v=$(((R + G + B) / 3)) ;;
      d) local mx=$R mn=$R
         for c in $G $B; do [ "$c" -gt "$mx" ] && mx=$c; [ "$c" -lt "$mn" ] && mn=$c; done
         v=$((mx - mn)) ;;
      *) e2e_fail "unknown channel $ch" ;;
    esac
    E2E_LOOK+="[$x $y $w $h] $R $G $B -> $ch=$v (want $lo..$hi); "
    if [ "$v" -lt "$lo" ] || [ "$v" -gt "$hi" ]; then ok=1; fi
    i=$((i + 1))
  done < <(e2e_means "$file" "${regions[@]}")
  return $ok
}

# Waits until the window shows a look (rules as for e2e_look_matches);
# fails with what it saw after the timeout. e2e_wait_look NAME WINDOW TIMEOUT RULE...
e2e_wait_look() {
  local name="$1" window="$2" timeout="$3"; shift 3
  local end=$((SECONDS + timeout)) file
  while :; do
    E2E_SHOTS=$((E2E_SHOTS + 1))
    file="$E2E_WORK/shot-$(printf %03d $E2E_SHOTS)-$name.ppm"
    if e2e_shot "$window" "$file" && e2e_look_matches "$file" "$@"; then
      e2e_log "seen: $name"
      e2e_keep "$file" "$name"
      return 0
    fi
    [ $SECONDS -lt $end ] || e2e_fail "screen '$name' not seen within ${timeout}s: ${E2E_LOOK:-no picture}"
    sleep 0.25
  done
}

# Waits until the window shows a look and holds still: two screenshots 0.4 s
# apart both match and a region moved less than 12 between them (a menu's
# prism at rest rather than passing by in a turn).
# e2e_wait_still NAME WINDOW TIMEOUT "X Y W H" RULE...
e2e_wait_still() {
  local name="$1" window="$2" timeout="$3" region="$4"; shift 4
  local end=$((SECONDS + timeout)) before d
  while :; do
    e2e_wait_look "$name" "$window" $((end - SECONDS > 1 ? end - SECONDS : 1)) "$@"
    before="$E2E_LAST_SHOT"
    sleep 0.4
    E2E_SHOTS=$((E2E_SHOTS + 1))
    local file="$E2E_WORK/shot-$(printf %03d $E2E_SHOTS)-$name-still.ppm"
    if e2e_shot "$window" "$file" && e2e_look_matches "$file" "$@"; then
      d=$(e2e_region_distance "$before" "$file" "$region")
      [ "$d" -lt 12 ] && return 0
    fi
    [ $SECONDS -lt $end ] || e2e_fail "screen '$name' never held still within ${timeout}s"
  done
}

# Sum over the three channels of how far a region's mean moved between two
# pictures.
e2e_region_distance() {
  local a b
  a=$(e2e_means "$1" "$3")
  b=$(e2e_means "$2" "$3")
  local ar ag ab br bg bb
  read -r ar ag ab <<<"$a"
  read -r br bg bb <<<"$b"
  echo $(((ar > br ? ar - br : br - ar) + (ag > bg ? ag - bg : bg - ag) + (ab > bb ? ab - bb : bb - ab)))
}

# Waits until a region differs from (change) or matches again (same) what it
# showed on a reference picture, by at least / less than min.
# e2e_wait_change NAME WINDOW TIMEOUT REFERENCE "X Y W H" MIN
e2e_wait_change() { e2e_wait_region change "$@"; }
e2e_wait_same() { e2e_wait_region same "$@"; }
e2e_wait_region() {
  local mode="$1" name="$2" window="$3" timeout="$4" reference="$5" region="$6" min="$7"
  local end=$((SECONDS + timeout)) file d
  while :; do
    E2E_SHOTS=$((E2E_SHOTS + 1))
    file="$E2E_WORK/shot-$(printf %03d $E2E_SHOTS)-$name.ppm"
    if e2e_shot "$window" "$file"; then
      d=$(e2e_region_distance "$reference" "$file" "$region")
      if { [ "$mode" = change ] && [ "$d" -ge "$min" ]; } || { [ "$mode" = same ] && [ "$d" -lt "$min" ]; }; then
        e2e_log "seen: $name (region moved by $d)"
        e2e_keep "$file" "$name"
        return 0
      fi
    fi
    [ $SECONDS -lt $end ] || e2e_fail "screen '$name' not seen within ${timeout}s: region [$region] moved by ${d:-?} ($mode, $min)"
    sleep 0.25
  done
}

# A grid of 8 x 6 cells over a picture of WIDTH x HEIGHT, as regions for
# e2e_means: e2e_grid WIDTH HEIGHT sets E2E_GRID.
e2e_grid() {
  local x y
  E2E_GRID=()
  for ((y = 0; y < 6; y++)); do
    for ((x = 0; x < 8; x++)); do
      E2E_GRID+=("$((x * $1 / 8)) $((y * $2 / 6)) $(($1 / 8)) $(($2 / 6))")
    done
  done
}

# How far the cell that changed most moved between two lists of cell means
# (files of "R G B" lines; the sum over the three channels).
e2e_grid_distance() {
  paste -d ' ' "$1" "$2" | awk '
    function abs(v) { return v < 0 ? -v : v }
    { d = abs($1 - $4) + abs($2 - $5) + abs($3 - $6); if (d > most) most = d }
    END { print most + 0 }'
}

# Waits until what a key set going is over: the window first differs from
# REFERENCE (a picture taken before the key; some cell of an 8 x 6 grid moved
# by 20 or more), then holds still over six pictures in a row, 1.5 s (no cell
# moves by 8 or more). A piece that slides, the camera that follows it and a
# level that is built all show on the way; a flame's flicker stays below. On
# a loaded machine the game may draw no frame for a while: a short still
# stretch can be a slide that has not finished, so the stretch is long.
# e2e_wait_settled NAME WINDOW TIMEOUT REFERENCE
e2e_wait_settled() {
  local name="$1" window="$2" timeout="$3" reference="$4"
  local end=$((SECONDS + timeout)) file previous="$reference.means" d="" changed="" still=0 w h
  read -r w h < <(sed -n 2p "$reference")
  e2e_grid "$w" "$h"
  e2e_means "$reference" "${E2E_GRID[@]}" >"$previous"
  while :; do
    sleep 0.3
    E2E_SHOTS=$((E2E_SHOTS + 1))
    file="$E2E_WORK/shot-$(printf %03d $E2E_SHOTS)-$name.ppm"
    E2E_LAST_SHOT="$file"
    # One grab gives the picture and its cells' means.
    if "${E2E_SHOT:?e2e_wait_settled needs E2E_SHOT}" "$window" "$file" "${E2E_GRID[@]}" >"$file.means" 2>/dev/null; then
      d=$(e2e_grid_distance "$previous" "$file.means")
      if [ -z "$changed" ]; then
        [ "$d" -ge 20 ] && changed=1
      elif [ "$d" -lt 8 ]; then
        still=$((still + 1))
        if [ "$still" -ge 5 ]; then
          e2e_log "settled: $name"
          e2e_keep "$file" "$name"
          return 0
        fi
      else
        still=0
      fi
      # Until the change shows, every picture is compared with the reference.
      [ -z "$changed" ] || previous="$file.means"
    fi
    [ $SECONDS -lt $end ] || e2e_fail "'$name' did not $([ -n "$changed" ] && echo 'hold still' || echo change) within ${timeout}s (a cell moved by ${d:-?})"
  done
}

# Keys through XTest to the window under the pointer (the pointer is moved
# into the window first), as a person types them. Names as xdotool has them:
# Return Escape space Left Right Up Down F2 y ...
e2e_keys() {
  local window="$1"; shift
  xdotool mousemove --window "$window" 5 5
  local k
  for k in "$@"; do
    xdotool key --clearmodifiers "$k"
    sleep 0.15
  done
}

# A left click at a point of the window.
e2e_click() {
  local window="$1" x="$2" y="$3" button="${4:-1}"
  xdotool mousemove --window "$window" "$x" "$y" click "$button"
  sleep 0.15
}

# Waits for a process to end and checks its exit code.
e2e_wait_exit() {
  local pid="$1" timeout="${2:-20}" what="$3" code
  local end=$((SECONDS + timeout))
  while kill -0 "$pid" 2>/dev/null; do
    [ $SECONDS -lt $end ] || e2e_fail "$what did not end within ${timeout}s"
    sleep 0.1
  done
  code=0
  wait "$pid" || code=$?
  [ "$code" -eq 0 ] || e2e_fail "$what ended with code $code"
}

# The value of a key in an ini file (section and key matched without regard
# to case, as the game reads them); empty when absent.
e2e_ini() {
  local file="$1" section="$2" key="$3"
  [ -f "$file" ] || return 0
  awk -v s="$section" -v k="$key" '
    BEGIN { s = tolower(s); k = tolower(k) }
    { sub(/\r$/, "") }
    /^\[.*\]$/ { cur = tolower(substr($0, 2, length($0) - 2)); next }
    cur == s {
      i = index($0, "=")
      if (i > 0 && tolower(substr($0, 1, i - 1)) == k) { print substr($0, i + 1); exit }
    }' "$file"
}

# Asks a window to close, as a window manager's close button does.
e2e_close() {
  [ -n "${E2E_SHOT:-}" ] || e2e_fail "closing a window needs E2E_SHOT (calbra-e2e-shot)"
  "$E2E_SHOT" close "$1" || e2e_fail "could not ask window $1 to close"
}

# A full-screen screenshot of the X server (dialogs included), kept as PNG.
e2e_screen() {
  E2E_SHOTS=$((E2E_SHOTS + 1))
  local file="$E2E_WORK/screen-$(printf %03d $E2E_SHOTS)-$1.ppm"
  e2e_shot "$(xwininfo -root 2>/dev/null | awk '/Window id:/ { print $4 }')" "$file"
  e2e_keep "$file" "$1"
}
