#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Usage: data/locale/update-po.sh
#
# Remakes calbra.pot, the list of every text to translate, from the code of
# the game and of its setup tool (the texts given to Tr, TrN, N_ and TrQ) and
# from the words of the pictures (the recipes of data/pictures marked
# "words = translated"), then merges it into every LANG.po here: a new text
# comes in untranslated, a changed one fuzzy (both shown in English until
# translated), a text gone as obsolete.
set -eu
here=$(CDPATH= cd -- "$(dirname -- "$0")" && pwd)
root=$(dirname -- "$(dirname -- "$here")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$root"

find game tools/setup -name '*.cpp' | LC_ALL=C sort > "$work/sources"
xgettext --language=C++ --from-code=UTF-8 --keyword=Tr --keyword=TrN:1,2 --keyword=N_ --keyword=TrQ \
    --add-comments=TRANSLATORS: --files-from="$work/sources" --omit-header -o "$work/code.pot"

{
    printf 'msgid ""\nmsgstr ""\n"Project-Id-Version: calbra\\n"\n"Content-Type: text/plain; charset=UTF-8\\n"\n'
    printf '"Content-Transfer-Encoding: 8bit\\n"\n\n'
} > "$work/header.pot"
# A recipe's words: the values of the keys a player reads, one entry each.
cp "$work/header.pot" "$work/pictures.pot"
for recipe in $(grep -l '^[[:space:]]*words[[:space:]]*=[[:space:]]*translated' data/pictures/*.pic | LC_ALL=C sort); do
    sed -n 's/^[[:space:]]*\(text\|subtitle\|title\|heading\|para\|note\|keys\)[[:space:]]*=[[:space:]]*\(.*[^[:space:]]\)[[:space:]]*$/\2/p' "$recipe" |
    while IFS= read -r words; do
        escaped=$(printf '%s' "$words" | sed 's/\\/\\\\/g; s/"/\\"/g')
        printf '#: %s\nmsgid "%s"\nmsgstr ""\n\n' "$recipe" "$escaped"
    done >> "$work/pictures.pot"
done
msguniq --use-first -o "$work/pictures-unique.pot" "$work/pictures.pot"

msgcat --use-first --sort-by-file -o "$here/calbra.pot" "$work/header.pot" "$work/code.pot" "$work/pictures-unique.pot"
for po in "$here"/*.po; do
    msgmerge --quiet --update --backup=none --sort-by-file "$po" "$here/calbra.pot"
done
echo "calbra.pot remade; merged into $(ls "$here"/*.po | wc -l) translation(s)"
