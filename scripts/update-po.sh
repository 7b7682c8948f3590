#!/usr/bin/env bash
# Gathers the texts the game shows and merges them into po/de.po and po/fr.po, new ones with an
# empty msgstr to fill in. Two sources: texts marked in the code (tr, trf, N_; formats with {1}
# must be marked), and every text a headless walk of the shipped screens meets, so a label
# written straight into a builder needs no mark. Texts already in the catalogues stay (the walk
# does not meet every state, "mph" say); delete one from po/*.po by hand when it is gone.
# Usage: scripts/update-po.sh [build-dir]   (builds it first; the default is build)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build}"
for tool in xgettext msgmerge msgcat msgattrib msgfilter; do
  command -v "$tool" >/dev/null || { echo "update-po: $tool missing (apt-get install gettext)" >&2; exit 1; }
done
cmake --build "$BUILD_DIR" --target qv_tests >/dev/null
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

xgettext --from-code=UTF-8 --language=C++ --keyword=tr --keyword=trf --keyword=N_ --no-location --sort-output \
  --package-name=quorvant -o "$tmp/marked.pot" $(git ls-files 'engine/*.cpp' 'game/*.cpp' 'content/*.cpp' 'content/*.h' 'game/*.h')
# Texts already translated, as a template of their own, so that none is lost.
msgattrib --translated --no-obsolete --clear-fuzzy po/de.po | msgfilter --keep-header sed -e d >"$tmp/known.pot"
sed -i '/^"Language: /d' "$tmp/known.pot"
cp "$tmp/marked.pot" po/quorvant.pot  # the walk leaves out what these formats cover

# The walk's test fails while texts lack translations: that is what this script is for.
QV_SHOWN_TEXTS="$tmp/shown.txt" "$BUILD_DIR/tests/qv_tests" \
  --gtest_filter='Translations.EveryShownTextHasItsGermanAndFrenchTranslation' >/dev/null || true
[ -s "$tmp/shown.txt" ] || { echo "update-po: the walk wrote no texts" >&2; exit 1; }
# One N_("…") per text, escaped for C, so that xgettext writes the template.
sed -e 's/\\/\\\\/g' -e 's/"/\\"/g' -e 's/\\\\n/\\n/g' -e 's/.*/N_("&");/' "$tmp/shown.txt" >"$tmp/shown.cpp"
xgettext --from-code=UTF-8 --language=C++ --keyword=N_ --no-location -o "$tmp/shown.pot" "$tmp/shown.cpp"
msgcat --use-first --sort-output -o po/quorvant.pot "$tmp/marked.pot" "$tmp/shown.pot" "$tmp/known.pot"
sed -i '/^"POT-Creation-Date/d' po/quorvant.pot  # no churn from the clock

for lang in de fr; do
  msgmerge --quiet --update --backup=none --no-fuzzy-matching --sort-output --no-location "po/$lang.po" po/quorvant.pot
  echo "update-po: po/$lang.po: $(msgattrib --untranslated "po/$lang.po" | grep -c '^msgid ' || true) without translation"
done
