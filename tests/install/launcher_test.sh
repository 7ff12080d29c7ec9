#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Usage: launcher_test.sh BUILD_DIR. Needs a display (DISPLAY) for the game's window.
set -euo pipefail
build="$1"
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  pkill -f "$work/" 2>/dev/null || true
  # Programs the launcher started run as ./calbra-game or ./calbra-setup in
  # the player's folder: found by their working folder, so that none is left
  # holding the test's output when a check failed before its kill.
  local p
  for p in $(pgrep -f 'calbra-(game|setup)' || true); do
    case "$(readlink "/proc/$p/cwd" 2>/dev/null)" in "$work"/*) kill "$p" 2>/dev/null || true;; esac
  done
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$work/usr"
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in games/calbra games/calbra-editor games/calbra-solve lib/calbra/calbra-game lib/calbra/calbra-setup \
         share/doc/calbra/manual.html share/man/man6/calbra.6.gz \
         share/games/calbra/Ini share/games/calbra/Levels share/games/calbra/textures share/games/calbra/Wavs share/games/calbra/Music; do
  [ -e "$prefix/$f" ] || fail "missing $f in the installed tree"
done
ls "$prefix"/share/games/calbra/Levels/*.niv >/dev/null 2>&1 || fail "no level set installed"
[ ! -e "$prefix/share/games/calbra/Ini/Options.ini" ] || fail "a player's options file was installed"
# The installed copy is read-only for the player.
chmod -R a-w "$prefix"

export HOME="$work/home"
unset XDG_DATA_HOME
game="$HOME/.local/share/calbra"
shipped=$(basename "$(ls "$prefix"/share/games/calbra/Levels/*.niv | head -n1)")
mkdir -p "$game/Levels" "$game/Ini"
printf 'MINE' > "$game/Levels/$shipped"
printf '[Options]\nResolution=640x480:0@0\n' > "$game/Ini/Options.ini"

# The process id of a setup tool running in the player's game folder, waiting
# up to TENTHS tenths of a second for one; nothing when none came.
setup_in_game_folder() {
  local p
  for _ in $(seq "$1"); do
    for p in $(pgrep -f calbra-setup || true); do
      [ "$(readlink "/proc/$p/cwd" 2>/dev/null)" = "$game" ] && { echo "$p"; return; }
    done
    sleep 0.1
  done
}

# Links of the player's own, which no start may touch: one under a shipped
# set's name, and one to a drive that is not mounted now. A link of ours to a
# set that an update no longer ships is dropped.
sets=("$prefix"/share/games/calbra/Levels/*.niv)
theirs=$(basename "${sets[2]}")
printf 'ELSEWHERE' > "$work/elsewhere.niv"
ln -s "$work/elsewhere.niv" "$game/Levels/$theirs"
ln -s /media/calbra-absent-drive/Holiday.niv "$game/Levels/Holiday.niv"
ln -s "$prefix/share/games/calbra/Levels/Gone.niv" "$game/Levels/Gone.niv"

"$prefix/games/calbra" &
pids+=($!)
xdotool search --sync --onlyvisible --name '^Calbra$' >/dev/null &
waiter=$!
for _ in $(seq 100); do kill -0 "$waiter" 2>/dev/null || break; sleep 0.1; done
kill -0 "$waiter" 2>/dev/null && { kill "$waiter"; fail "the game's window did not open"; }
kill -0 "${pids[0]}" 2>/dev/null || fail "the game ended on its own"

[ "$(cat "$game/Levels/$shipped")" = "MINE" ] || fail "the user's own level set was replaced"
[ -L "$game/textures" ] && [ -d "$game/textures/" ] || fail "textures not linked to the installed copy"
[ -f "$game/locale/fr/LC_MESSAGES/calbra.mo" ] || fail "the translations are not reachable from the game folder"
[ -L "$game/calbra-setup" ] || fail "setup tool not reachable from the game folder"
[ -d "$game/Ini" ] && [ ! -L "$game/Ini" ] || fail "Ini is not the user's own folder"
for ini in "$prefix"/share/games/calbra/Ini/*.ini; do
  [ -e "$game/Ini/$(basename "$ini")" ] || fail "effect definitions $(basename "$ini") missing"
done
[ "$(readlink "$game/Levels/$theirs")" = "$work/elsewhere.niv" ] || fail "the player's link under a shipped name was replaced"
[ "$(readlink "$game/Levels/Holiday.niv")" = /media/calbra-absent-drive/Holiday.niv ] \
  || fail "the player's link to a drive not mounted was dropped"
[ ! -L "$game/Levels/Gone.niv" ] || fail "a link to a set no longer shipped was kept"
other=$(ls "$prefix"/share/games/calbra/Levels/*.niv | sed -n 2p)
[ -z "$other" ] || [ -L "$game/Levels/$(basename "$other")" ] || fail "shipped level sets not added"
# The game can write its progress there.
touch "$game/Ini/Niveaux.ini" || fail "Ini not writable"

# First start without a display mode: the game starts the setup tool from the
# player's folder and ends at once with code 0.
# A player's kill ends the game like any program.
kill "${pids[0]}"
for _ in $(seq 50); do kill -0 "${pids[0]}" 2>/dev/null || break; sleep 0.1; done
kill -0 "${pids[0]}" 2>/dev/null && { kill -9 "${pids[0]}"; fail "the game ignored SIGTERM"; }
rm -f "$game/Ini/Options.ini"
timeout 20 "$prefix/games/calbra" || fail "the unconfigured game did not end with code 0"
setup=$(setup_in_game_folder 50)
[ -n "$setup" ] || fail "the setup tool was not started"
kill "$setup"

# The display settings: `calbra --setup` starts the setup tool in the
# player's folder, whatever the display mode is.
printf '[Options]\nResolution=640x480:0@0\n' > "$game/Ini/Options.ini"
"$prefix/games/calbra" --setup &
pids+=($!)
setup=$(setup_in_game_folder 100)
[ -n "$setup" ] || fail "calbra --setup did not start the setup tool"
kill "$setup"
# The home page the game opens is the installed manual, linked into the folder.
[ "$(readlink -f "$game/manual.html")" = "$(readlink -f "$prefix/share/doc/calbra/manual.html")" ] \
  || fail "the manual is not linked into the game folder"
# A home that has become read-only after a first start still starts the game:
# links that are right are left alone (ln and rm stand in for a read-only file
# system here, since root may write anywhere).
mkdir -p "$work/rofs"
for tool in ln rm; do
  printf '#!/bin/sh\necho "%s: Read-only file system" >&2\nexit 1\n' "$tool" > "$work/rofs/$tool"
  chmod +x "$work/rofs/$tool"
done
rm -f "$game/Ini/Options.ini"
PATH="$work/rofs:$PATH" timeout 20 "$prefix/games/calbra" 2>"$work/rofs.err" \
  || fail "the launcher did not start the game on a read-only home: $(cat "$work/rofs.err")"
setup=$(setup_in_game_folder 50)
[ -n "$setup" ] || fail "the game did not start on a read-only home"
kill "$setup"
# The help read whole (grep -q would end the pipe early and the launcher
# with it, under pipefail).
help=$("$prefix/games/calbra" --help)
grep -q -- '--setup' <<<"$help" || fail "calbra --help does not tell about --setup"
grep -q -- '--play' <<<"$help" || fail "calbra --help does not tell about --play"

# A level played straight from a set file named from where the player is (the
# editor's F5 goes through the launcher so): the game gets the file's full
# path, plays a copy in its Levels folder, and a copy left by a game killed
# while playing is gone at the next start.
mkdir -p "$work/mine"
cp "${sets[0]}" "$work/mine/trial.niv"
(cd "$work/mine" && exec "$prefix/games/calbra" --play trial.niv --level 1) &
played=$!
pids+=($played)
for _ in $(seq 100); do ls -A "$game/Levels" | grep -q "^\.calbra-play-$played\.niv$" && break; sleep 0.1; done
ls -A "$game/Levels" | grep -q "^\.calbra-play-$played\.niv$" || fail "calbra --play made no copy of the set"
tr '\0' ' ' <"/proc/$played/cmdline" | grep -q -- "--play $work/mine/trial.niv --level 1" \
  || fail "the game was not given the set's full path: $(tr '\0' ' ' <"/proc/$played/cmdline")"
kill -9 "$played"
wait "$played" 2>/dev/null || true
printf '[Options]\nResolution=640x480:0@0\n' > "$game/Ini/Options.ini"
"$prefix/games/calbra" &
pids+=($!)
for _ in $(seq 100); do ls -A "$game/Levels" | grep -q '^\.calbra-play-' || break; sleep 0.1; done
! ls -A "$game/Levels" | grep -q '^\.calbra-play-' || fail "a killed game's copy of a set stayed in Levels"
kill "${pids[-1]}"

# Desktop integration: valid entries, icons, the level-set file type.
for entry in calbra calbra-editor; do
  desktop-file-validate "$prefix/share/applications/$entry.desktop" || fail "$entry.desktop is not valid"
  [ -s "$prefix/share/icons/hicolor/256x256/apps/$entry.png" ] || fail "no icon for $entry"
done
grep -q 'application/x-calbra-levels' "$prefix/share/applications/calbra-editor.desktop" || fail "editor not tied to .niv files"
grep -q '<glob pattern="\*.niv"/>' "$prefix/share/mime/packages/calbra-levels.xml" || fail "no .niv file type"
echo "launcher test passed"
