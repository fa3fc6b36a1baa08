#!/usr/bin/env bash
# Writes the message template of the program's texts, made from the sources
# with xgettext, to the file given (po/zendrel.pot by default). The build
# makes one in the build tree and the test "catalogues" compares it with the
# committed po/zendrel.pot; tools/update-po.sh renews that one.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-po/zendrel.pot}
# File names and no line numbers: the template changes only with the texts.
find src -name '*.cpp' -o -name '*.h' | LC_ALL=C sort |
  xgettext --files-from=- --output="$out" --language=C++ --from-code=UTF-8 \
    --keyword=_ --keyword=wxTRANSLATE --keyword=wxPLURAL:1,2 --keyword=wxTRANSLATE_IN_CONTEXT:1c,2 --add-comments=TRANSLATORS: \
    --add-location=file --package-name=zendrel --copyright-holder="The Zendrel developers" \
    --msgid-bugs-address=maintainers@zendrel.org
