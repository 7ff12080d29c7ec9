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
for f in ./usr/bin/calbra ./usr/bin/calbra-editor ./usr/lib/calbra/calbra-game ./usr/lib/calbra/calbra-setup \
         ./usr/share/applications/calbra.desktop ./usr/share/mime/packages/calbra-levels.xml \
         ./usr/share/calbra/textures/Font.jpg ./usr/share/calbra/Ini/Game.ini ./usr/share/calbra/Music/menu.xm; do
  grep -qF " $f" <<<"$contents" || fail "$f missing from the package"
done
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-mixer libglut libjpeg libqt6widgets libgl1-mesa-dri; do
  grep -q "$lib" <<<"$depends" || fail "package does not depend on $lib ($depends)"
done
echo "package test passed: $(basename "$deb")"
