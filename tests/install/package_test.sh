#!/usr/bin/env bash
# Usage: package_test.sh BUILD_DIR. Builds the Debian package with cpack and
# checks what a user installing it would get: the files and the dependencies.
set -euo pipefail
build="$1"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB --config CPackConfig.cmake -B "$out" >/dev/null)
deb=$(ls "$out"/calbra_*.deb 2>/dev/null | head -n1 || true)
[ -n "$deb" ] || fail "no package made"
contents=$(dpkg-deb -c "$deb")
for f in ./usr/games/calbra ./usr/games/calbra-editor ./usr/games/calbra-solve ./usr/lib/calbra/calbra-game \
         ./usr/lib/calbra/calbra-setup ./usr/share/applications/calbra.desktop \
         ./usr/share/mime/packages/calbra-levels.xml ./usr/share/metainfo/org.calbra.calbra.metainfo.xml \
         ./usr/share/doc/calbra/manual.html ./usr/share/doc/calbra/copyright ./usr/share/doc/calbra/changelog.gz \
         ./usr/share/games/calbra/textures/Font.jpg ./usr/share/games/calbra/Ini/Game.ini ./usr/share/games/calbra/Music/menu.xm; do
  grep -qF " $f" <<<"$contents" || fail "$f missing from the package"
done
# A manual page for every program a player can start by name.
programs=$(grep -oE ' \./usr/(bin|games)/[^ ]+$' <<<"$contents" | sed 's|.*/||')
[ -n "$programs" ] || fail "no program in /usr/games"
for p in $programs; do
  grep -qE " \./usr/share/man/man[16]/$p\.[16]\.gz$" <<<"$contents" || fail "no manual page for $p"
done

unpacked="$out/root"
dpkg-deb -x "$deb" "$unpacked"
# The manual pages read cleanly.
for page in "$unpacked"/usr/share/man/man6/*.6.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null || true)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done
# The manual covers what a player and an author need.
manual="$unpacked/usr/share/doc/calbra/manual.html"
for topic in 'id="keys"' 'id="cameras"' 'id="sets"' 'id="editor"' 'id="solver"' 'id="credits"' \
             'calbra --setup' 'Backspace' 'Ctrl</kbd>+<kbd>Z' 'Résoudre' 'calbra-solve' '.niv'; do
  grep -qF "$topic" "$manual" || fail "the manual lacks $topic"
done
# Software centres' metadata.
appstreamcli validate --no-net "$unpacked/usr/share/metainfo/org.calbra.calbra.metainfo.xml" >/dev/null \
  || fail "AppStream metadata rejected: $(appstreamcli validate --no-net "$unpacked/usr/share/metainfo/org.calbra.calbra.metainfo.xml")"
desktop-file-validate "$unpacked/usr/share/applications/calbra.desktop" || fail "calbra.desktop is not valid"
grep -q '^Exec=calbra --setup$' "$unpacked/usr/share/applications/calbra.desktop" || fail "no Display settings action"

# The distribution's own check: no error. (Warnings left are listed in
# lintian-report.txt in the build folder for whoever looks.)
report=$(lintian --no-tag-display-limit "$deb" 2>&1 || true)
printf '%s\n' "$report" > "$build/lintian-report.txt"
if grep -q '^E: ' <<<"$report"; then
  fail "lintian errors: $(grep '^E: ' <<<"$report")"
fi
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-mixer libglut libjpeg libqt6widgets libgl1-mesa-dri; do
  grep -q "$lib" <<<"$depends" || fail "package does not depend on $lib ($depends)"
done
echo "package test passed: $(basename "$deb")"
