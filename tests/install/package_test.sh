#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Usage: package_test.sh BUILD_DIR SOURCE_DIR. Builds the Debian packages with
# cpack and checks what a user installing them would get: the two packages'
# files and relations, hardened programs, the licence, the icons, both
# languages, and that installing and removing them leaves nothing behind.
set -euo pipefail
build="$1"
source_dir="$2"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB --config CPackConfig.cmake -B "$out" >/dev/null)
deb=$(ls "$out"/calbra_*.deb 2>/dev/null | head -n1 || true)
data_deb=$(ls "$out"/calbra-data_*.deb 2>/dev/null | head -n1 || true)
[ -n "$deb" ] || fail "no calbra package made"
[ -n "$data_deb" ] || fail "no calbra-data package made"

# Two packages: the programs for this architecture, the data for all, at the
# very same version; the programs need that data.
version=$(dpkg-deb -f "$deb" Version)
[ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] || fail "calbra is not for this architecture"
[ "$(dpkg-deb -f "$data_deb" Architecture)" = all ] || fail "calbra-data is not Architecture: all"
[ "$(dpkg-deb -f "$data_deb" Version)" = "$version" ] || fail "the two packages' versions differ"
depends=$(dpkg-deb -f "$deb" Depends)
grep -qE "(^|, )calbra-data \(= $version\)(,|$)" <<<"$depends" || fail "calbra does not depend on calbra-data (= $version): $depends"
# The libraries from the library scan: libgl1 (not a driver), and the rest.
for lib in libgl1 libglu1 libglut libjpeg62-turbo libsdl2-mixer libqt6widgets; do
  grep -qE "(^|, )$lib" <<<"$depends" || fail "calbra does not depend on $lib ($depends)"
done
! grep -q 'libgl1-mesa-dri' <<<"$depends" || fail "calbra depends on a driver: $depends"
grep -qE '(^|, )xdg-utils' <<<"$(dpkg-deb -f "$deb" Recommends)" || fail "calbra does not recommend xdg-utils"
[ -z "$(dpkg-deb -f "$data_deb" Depends)" ] || fail "calbra-data depends on something"

contents=$(dpkg-deb -c "$deb")
data_contents=$(dpkg-deb -c "$data_deb")
has() { grep -qE " \\.$2( -> .*)?$" <<<"$1"; }
for f in /usr/games/calbra /usr/games/calbra-editor /usr/games/calbra-solve /usr/lib/calbra/calbra-game \
         /usr/lib/calbra/calbra-setup /usr/share/applications/calbra.desktop \
         /usr/share/mime/packages/calbra-levels.xml /usr/share/metainfo/org.calbra.calbra.metainfo.xml \
         /usr/share/doc/calbra/copyright /usr/share/doc/calbra/changelog.gz \
         /usr/share/man/man6/calbra.6.gz /usr/share/man/fr/man6/calbra.6.gz; do
  has "$contents" "$f" || fail "$f missing from calbra"
done
for f in /usr/share/games/calbra/textures/Font.jpg /usr/share/games/calbra/Ini/Game.ini \
         /usr/share/games/calbra/Music/menu.xm /usr/share/games/calbra/Wavs/pop.wav \
         /usr/share/doc/calbra/manual.html /usr/share/doc/calbra-data/copyright /usr/share/doc/calbra-data/changelog.gz \
         /usr/share/locale/fr/LC_MESSAGES/calbra.mo /usr/share/games/calbra/textures/fr/Texte.jpg \
         /usr/share/games/calbra/textures/fr/Aide.jpg; do
  has "$data_contents" "$f" || fail "$f missing from calbra-data"
done
ls_levels=$(grep -cE ' \./usr/share/games/calbra/Levels/[^/]+\.niv$' <<<"$data_contents" || true)
[ "$ls_levels" -gt 0 ] || fail "no level set in calbra-data"
# Each file in one package only: no data in the programs' package.
! grep -qE ' \./usr/share/(games|locale)/' <<<"$contents" || fail "calbra holds data: $(grep -E ' \./usr/share/(games|locale)/' <<<"$contents" | head -n3)"
# A manual page for every program a player can start by name, in both languages.
programs=$(grep -oE ' \./usr/(bin|games)/[^ ]+$' <<<"$contents" | sed 's|.*/||')
[ -n "$programs" ] || fail "no program in /usr/games"
for p in $programs; do
  for dir in man6 fr/man6; do
    has "$contents" "/usr/share/man/$dir/$p.6.gz" || fail "no manual page $dir/$p.6.gz"
  done
done

unpacked="$out/root"
dpkg-deb -x "$deb" "$unpacked"
dpkg-deb -x "$data_deb" "$unpacked"

# Hardened programs: bound at start-up, read-only relocations, position
# independent, the stack protector; fortified calls where the C library
# offers them for what the program calls.
for program in usr/lib/calbra/calbra-game usr/lib/calbra/calbra-setup usr/games/calbra-solve usr/games/calbra-editor; do
  elf="$unpacked/$program"
  dynamic=$(readelf -d "$elf")
  grep -qE '\(BIND_NOW\)|\(FLAGS_1\).*NOW' <<<"$dynamic" || fail "$program is not bound at start-up (BIND_NOW)"
  # (Each tool's output is read whole first: grep -q ending early would
  # fail the pipe under pipefail.)
  grep -q GNU_RELRO <<<"$(readelf -lW "$elf")" || fail "$program has no read-only relocations"
  grep -q 'DYN (Position-Independent' <<<"$(readelf -hW "$elf")" || fail "$program is not position independent"
  symbols=$(nm -D "$elf")
  grep -q ' __stack_chk_fail' <<<"$symbols" || fail "$program has no stack protector"
  ! grep -qE '\.debug_|\.comment' <<<"$(readelf -SW "$elf")" || fail "$program is not stripped"
done
for program in usr/lib/calbra/calbra-game usr/lib/calbra/calbra-setup usr/games/calbra-solve; do
  grep -qE ' __[a-z0-9_]+_chk(@|$)' <<<"$(nm -D "$unpacked/$program")" || fail "$program calls no fortified function"
done

# The licence: GPL-3.0-or-later in Debian's machine-readable copyright of
# both packages, in AppStream, in the manual's credits and in the source.
for copyright in "$unpacked"/usr/share/doc/calbra/copyright "$unpacked"/usr/share/doc/calbra-data/copyright; do
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' <<<"$(head -n1 "$copyright")" \
    || fail "$copyright is not in the machine-readable format"
  grep -qx 'License: GPL-3+' "$copyright" || fail "$copyright does not give GPL-3+"
  grep -qF '/usr/share/common-licenses/GPL-3' "$copyright" || fail "$copyright does not point to the licence's text"
  ! grep -qi 'redistribut.*permission\|all rights reserved' "$copyright" || fail "$copyright still restricts redistribution"
done
metainfo="$unpacked/usr/share/metainfo/org.calbra.calbra.metainfo.xml"
grep -qF '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" || fail "AppStream names another licence"
cmp -s "$source_dir/COPYING" /usr/share/common-licenses/GPL-3 || fail "COPYING is not the GPL version 3"

# The manual pages read cleanly, in both languages.
for page in "$unpacked"/usr/share/man/man6/*.6.gz "$unpacked"/usr/share/man/fr/man6/*.6.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null || true)
  [ -z "$warnings" ] || fail "$page: $warnings"
done
grep -q '^\.SH DESCRIPTION' <(zcat "$unpacked/usr/share/man/fr/man6/calbra.6.gz") || fail "no French description"
grep -q 'Poussez la boule' <(zcat "$unpacked/usr/share/man/fr/man6/calbra.6.gz") || fail "the French page is not French"
# The manual covers what a player and an author need.
manual="$unpacked/usr/share/doc/calbra/manual.html"
for topic in 'id="keys"' 'id="cameras"' 'id="sets"' 'id="editor"' 'id="solver"' 'id="credits"' \
             'calbra --setup' 'Backspace' 'Ctrl</kbd>+<kbd>Z' 'Résoudre' 'calbra-solve' '.niv' \
             'GPL-3.0-or-later' 'GNU General Public License'; do
  grep -qF "$topic" "$manual" || fail "the manual lacks $topic"
done

# Icons: the game's and the level-set file's at every size desktops ask
# for, each exactly that size, and as SVG that renders.
for size in 16 22 24 32 48 64 128 256; do
  for icon in apps/calbra.png apps/calbra-editor.png mimetypes/application-x-calbra-levels.png; do
    file="$unpacked/usr/share/icons/hicolor/${size}x${size}/$icon"
    [ -f "$file" ] || fail "no ${size}x${size}/$icon"
    [ "$(identify -format '%wx%h' "$file")" = "${size}x${size}" ] || fail "${size}x${size}/$icon is $(identify -format '%wx%h' "$file")"
  done
done
for icon in apps/calbra.svg mimetypes/application-x-calbra-levels.svg; do
  svg="$unpacked/usr/share/icons/hicolor/scalable/$icon"
  [ -f "$svg" ] || fail "no scalable/$icon"
  rsvg-convert -w 64 -h 64 "$svg" -o "$out/rendered.png" || fail "scalable/$icon does not render"
  # The picture is drawn, not empty: its middle is opaque.
  [ "$(convert "$out/rendered.png" -crop 1x1+32+40 -format '%[fx:int(255*a)]' info:)" -gt 200 ] \
    || fail "scalable/$icon is empty in the middle"
done
grep -qF '<icon name="application-x-calbra-levels"/>' "$unpacked/usr/share/mime/packages/calbra-levels.xml" \
  || fail "the level-set file type names no icon of its own"

# Both languages: the game's catalogue in French, the menu entries and the
# software centres' text in French beside the English.
french=$(msgunfmt "$unpacked/usr/share/locale/fr/LC_MESSAGES/calbra.mo")
grep -qF 'msgstr "Appuyez sur Espace"' <<<"$french" || fail "the French catalogue lacks the intro's prompt"
grep -q '^Comment\[fr\]=' "$unpacked/usr/share/applications/calbra.desktop" || fail "no French comment in calbra.desktop"
grep -q '<summary xml:lang="fr">' "$metainfo" || fail "no French summary in AppStream"
grep -q '<p xml:lang="fr">' "$metainfo" || fail "no French description in AppStream"

# Software centres' metadata.
appstreamcli validate --pedantic --no-net "$metainfo" >/dev/null \
  || fail "AppStream metadata rejected: $(appstreamcli validate --pedantic --no-net "$metainfo")"
for entry in "$unpacked"/usr/share/applications/*.desktop; do
  desktop-file-validate "$entry" || fail "$(basename "$entry") is not valid"
done
grep -q '^Exec=calbra --setup$' "$unpacked/usr/share/applications/calbra.desktop" || fail "no Display settings action"

# The distribution's own check, every tag shown: no error or warning, and
# none of the hardening and packaging tags these packages once had.
# (Everything it says is in lintian-report.txt in the build folder.)
report=$(lintian --pedantic -I --tag-display-limit 0 "$deb" "$data_deb" 2>&1 || true)
printf '%s\n' "$report" > "$build/lintian-report.txt"
if grep -qE '^[EW]: ' <<<"$report"; then
  fail "lintian: $(grep -E '^[EW]: ' <<<"$report")"
fi
for tag in hardening-no-bindnow hardening-no-fortify-functions arch-dep-package-has-big-usr-share \
           binary-has-unneeded-section; do
  ! grep -q "$tag" <<<"$report" || fail "lintian: $(grep "$tag" <<<"$report")"
done

# Installed and removed with dpkg in a root of its own: everything the
# packages brought goes with them.
root="$out/installed"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
# The libraries live in the real system, not in this root.
dpkg --root="$root" --force-depends --log=/dev/null -i "$data_deb" "$deb" >/dev/null 2>&1 \
  || fail "dpkg could not install the packages"
[ -x "$root/usr/lib/calbra/calbra-game" ] && [ -f "$root/usr/share/games/calbra/textures/Font.jpg" ] \
  || fail "the installed tree lacks the game or its data"
dpkg --root="$root" --log=/dev/null --purge calbra calbra-data >/dev/null 2>&1 || fail "dpkg could not remove the packages"
left=$(cd "$root" && find . -path ./var/lib/dpkg -prune -o \( -type f -o -type l \) -print)
[ -z "$left" ] || fail "left behind after removal: $(head -n5 <<<"$left")"
left_dirs=$(cd "$root" && find . -path ./var -prune -o -mindepth 1 -type d -print)
[ -z "$left_dirs" ] || fail "folders left behind after removal: $(head -n5 <<<"$left_dirs")"
echo "package test passed: $(basename "$deb") $(basename "$data_deb")"
