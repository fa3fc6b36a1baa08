#!/usr/bin/env bash
# Checks the translations against the sources: the committed template
# po/zendrel.pot is the one the build made from the sources (the date
# aside), and each catalogue of po/LINGUAS passes msgfmt --check, has every
# text of the template translated, none fuzzy and none that the template no
# longer has.
set -euo pipefail
source=$1
built_pot=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "$*"; failed=1; }

undated() { grep -v '^"POT-Creation-Date:' "$1"; }
if ! diff -u <(undated "$source/po/zendrel.pot") <(undated "$built_pot") >"$work/pot.diff"; then
  cat "$work/pot.diff"
  fail "po/zendrel.pot is not the template of the sources: run tools/update-po.sh and translate what is new"
fi

languages=$(grep -E '^[a-zA-Z_@]+$' "$source/po/LINGUAS")
[ -n "$languages" ] || fail "po/LINGUAS names no language"
for language in $languages; do
  po="$source/po/$language.po"
  [ -f "$po" ] || { fail "$language: po/$language.po is missing"; continue; }
  grep -q "^\"Language: $language\\\\n\"" "$po" || fail "$language: the header names another language"
  stats=$(msgfmt --check --check-accelerators='&' --statistics -o /dev/null "$po" 2>&1) ||
    { fail "$language: msgfmt --check: $stats"; continue; }
  case "$stats" in
  *untranslated* | *fuzzy*) fail "$language: $stats" ;;
  esac
  # Merged with the template: what is then untranslated is missing from the
  # catalogue, what is obsolete is no longer in the sources.
  msgmerge --quiet --no-fuzzy-matching -o "$work/$language.po" "$po" "$built_pot"
  missing=$(msgattrib --untranslated --no-obsolete "$work/$language.po" | grep -c '^msgid ' || true)
  [ "$missing" -eq 0 ] || fail "$language: $((missing - 1)) texts of the template are not translated"
  obsolete=$(msgattrib --only-obsolete "$work/$language.po" | grep -c '^#~ msgid ' || true)
  [ "$obsolete" -eq 0 ] || fail "$language: $obsolete texts are no longer in the template"
  echo "$language: $stats"
done
[ "$failed" -eq 0 ] && echo "catalogues: ok"
exit "$failed"
