#!/usr/bin/env bash
# Makes the locales that the translation tests run in (German, French and
# Spanish, UTF-8) where they are missing: uncommented or added in
# /etc/locale.gen, then built with locale-gen (Debian's package "locales").
set -euo pipefail
wanted=(de_DE.UTF-8 fr_FR.UTF-8 es_ES.UTF-8)
have=$(locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]' | sed 's/utf-8/utf8/')
missing=()
for name in "${wanted[@]}"; do
  short=$(tr '[:upper:]' '[:lower:]' <<<"$name" | sed 's/utf-8/utf8/')
  grep -qx "$short" <<<"$have" || missing+=("$name")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Making the locales: ${missing[*]}"
for name in "${missing[@]}"; do
  line="$name UTF-8"
  if grep -Eq "^#? *$line\$" /etc/locale.gen; then
    $sudo sed -i -E "s/^# *($line)\$/\1/" /etc/locale.gen
  else
    echo "$line" | $sudo tee -a /etc/locale.gen >/dev/null
  fi
done
$sudo locale-gen >/dev/null
