#!/usr/bin/env bash
# Makes the locales that the translation tests run in where they are
# missing: German, French and Spanish in UTF-8, and German in ISO-8859-1 for
# the program without a window under a locale that is not UTF-8. Each is
# uncommented or added in /etc/locale.gen, then built with locale-gen
# (Debian's package "locales"), which keeps the locales already built.
set -euo pipefail
# The locale's name and its character set, as /etc/locale.gen lists them.
wanted=("de_DE.UTF-8 UTF-8" "fr_FR.UTF-8 UTF-8" "es_ES.UTF-8 UTF-8" "de_DE.ISO-8859-1 ISO-8859-1")
# As "locale -a" lists a name: its character set in lower case without
# punctuation (de_DE.iso88591).
normal() {
  local name=${1%%.*} charset=${1#*.}
  [ "$charset" = "$1" ] && charset="" || charset=.$(tr -cd '[:alnum:]' <<<"$charset" | tr '[:upper:]' '[:lower:]')
  echo "$name$charset"
}
have=$(locale -a 2>/dev/null)
missing=()
for entry in "${wanted[@]}"; do
  grep -qx "$(normal "${entry%% *}")" <<<"$have" || missing+=("$entry")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Making the locales: ${missing[*]%% *}"
for line in "${missing[@]}"; do
  pattern=$(sed 's/\./\\./g' <<<"$line")
  if grep -Eq "^#? *$pattern\$" /etc/locale.gen; then
    $sudo sed -i -E "s/^# *($pattern)\$/\1/" /etc/locale.gen
  else
    echo "$line" | $sudo tee -a /etc/locale.gen >/dev/null
  fi
done
$sudo locale-gen --keep-existing >/dev/null
