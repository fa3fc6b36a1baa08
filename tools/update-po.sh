#!/usr/bin/env bash
# Renews po/zendrel.pot from the sources and merges it into each catalogue of
# po/LINGUAS: new texts come in untranslated, changed ones marked fuzzy, and
# the test "catalogues" fails until each is translated and the mark removed.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/make-pot.sh po/zendrel.pot
while read -r language; do
  [ -n "$language" ] || continue
  msgmerge --quiet --update --backup=off "po/$language.po" po/zendrel.pot
  msgfmt --check --check-accelerators='&' --statistics -o /dev/null "po/$language.po"
done <po/LINGUAS
