#!/usr/bin/env bash
# Installs a build into temporary folders and checks that every file lands in
# its place for two prefixes, that the desktop entry and the AppStream
# metadata pass their validators and agree, that the icons are the renderings
# of the SVG, that the program finds its catalogues under either prefix and
# that the menu launcher passes its arguments on.
set -euo pipefail
build=$1
source=$2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() { echo "$*"; exit 1; }

sizes=(16 24 32 48 64 128 256)
languages=$(grep -E '^[a-zA-Z_@]+$' "$source/po/LINGUAS")
for prefix in /usr /opt/zendrel; do
  DESTDIR="$stage/$prefix-root" cmake --install "$build" --prefix "$prefix" >/dev/null
  root="$stage/$prefix-root$prefix"
  files=(bin/zendrel bin/zendrel-desktop libexec/zendrel/zendrel-window libexec/zendrel/zendrel-batch
         share/applications/org.zendrel.zendrel.desktop
         share/metainfo/org.zendrel.zendrel.metainfo.xml
         share/icons/hicolor/scalable/apps/org.zendrel.zendrel.svg
         share/man/man1/zendrel.1 share/man/man1/zendrel-desktop.1)
  for size in "${sizes[@]}"; do
    files+=("share/icons/hicolor/${size}x$size/apps/org.zendrel.zendrel.png")
  done
  for language in $languages; do
    files+=("share/locale/$language/LC_MESSAGES/zendrel.mo")
  done
  for file in "${files[@]}"; do
    [ -f "$root/$file" ] || fail "missing: $prefix/$file"
  done
  for program in bin/zendrel bin/zendrel-desktop libexec/zendrel/zendrel-window libexec/zendrel/zendrel-batch; do
    [ -x "$root/$program" ] || fail "$program is not executable under $prefix"
  done
  # The installed program reads the catalogue under its own prefix, and the
  # launcher finds the program it starts there.
  usage=$(LC_ALL=de_DE.UTF-8 LANGUAGE=de "$root/bin/zendrel" --help | head -n 1)
  [ "$usage" = "Aufruf: zendrel [--jobs N] [DATEI...]" ] || fail "under $prefix, --help in German begins: $usage"
done

root="$stage/usr-root/usr"
desktop="$root/share/applications/org.zendrel.zendrel.desktop"
metainfo="$root/share/metainfo/org.zendrel.zendrel.metainfo.xml"
desktop-file-validate "$desktop"
# Clean also of pedantic remarks: any remark line fails.
report=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) || fail "$report"
! grep -E '^[EWIP]: ' <<<"$report" || fail "appstreamcli has remarks"

for size in "${sizes[@]}"; do
  file "$root/share/icons/hicolor/${size}x$size/apps/org.zendrel.zendrel.png" | grep -q "$size x $size, 8-bit/color RGBA" ||
    fail "the ${size}x$size icon is not a $size-pixel RGBA PNG"
done
"$source/tools/make-icons.sh" --check

key() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(key Exec)" = "zendrel-desktop %F" ] || fail "Exec=$(key Exec)"
[ "$(key Icon)" = org.zendrel.zendrel ] || fail "Icon=$(key Icon)"
# The desktop entry and the AppStream metadata name the same file types,
# which are the ones the program opens.
desktop_types=$(key MimeType | tr ';' '\n' | sed '/^$/d' | sort)
appstream_types=$(sed -n 's:.*<mediatype>\(.*\)</mediatype>.*:\1:p' "$metainfo" | sort)
[ "$desktop_types" = "$appstream_types" ] || fail "MimeType= and <mediatype> differ"
[ "$desktop_types" = "$(printf '%s\n' audio/flac audio/x-aiff audio/x-opus+ogg audio/x-wav audio/mpeg \
  audio/x-vorbis+ogg audio/ogg audio/mp4 audio/aac audio/x-ms-wma audio/x-wavpack audio/x-ape audio/x-matroska \
  audio/webm audio/x-musepack audio/x-tta audio/ac3 | sort)" ] ||
  fail "MimeType=$(key MimeType)"
grep -q '<binary>zendrel</binary>' "$metainfo" || fail "no <binary>zendrel</binary>"
# Each language of the program names and describes it in the menu and in
# software centres.
for language in $languages; do
  for field in Name GenericName Comment Keywords; do
    [ -n "$(key "$field\[$language\]")" ] || fail "the desktop entry has no $field[$language]"
  done
  for element in name summary; do
    grep -q "<$element xml:lang=\"$language\">[^<]" "$metainfo" || fail "the metainfo has no <$element> in $language"
  done
done
grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "no project licence"

# The launcher, with a stand-in program that prints its folder and arguments.
mkdir -p "$stage/fakebin" "$stage/here/sub"
printf '#!/bin/sh\npwd\nfor a; do echo "$a"; done\n' >"$stage/fakebin/zendrel"
chmod +x "$stage/fakebin/zendrel"
launch() {
  (cd "$stage/here" && HOME="$stage/home" XDG_CONFIG_HOME="$config" PATH="$stage/fakebin:$PATH" \
    "$root/bin/zendrel-desktop" "$@")
}
here="$stage/here"
# Each case: the XDG_CONFIG_HOME given, the arguments, then "|" and the
# folder and arguments the program gets.
while IFS='|' read -r config args expected; do
  eval "set -- $args"
  got=$(launch "$@" | tr '\n' ' ')
  expected=$(eval "printf '%s ' $expected")
  [ "$got" = "$expected" ] || fail "launcher with XDG_CONFIG_HOME='$config' and ($args): got '$got', wanted '$expected'"
done <<EOF2
||"\$stage/home/.config/zendrel"
$stage/cfg||"\$stage/cfg/zendrel"
relative/cfg||"\$stage/home/.config/zendrel"
|a.wav sub "sp ace.flac" /abs/b.opus|"\$stage/home/.config/zendrel" "\$here/a.wav" "\$here/sub" "\$here/sp ace.flac" /abs/b.opus
|--jobs 3 x.wav|"\$stage/home/.config/zendrel" --jobs 3 "\$here/x.wav"
|--jobs=2 --help --version|"\$stage/home/.config/zendrel" --jobs=2 --help --version
|-- -odd.wav --jobs|"\$stage/home/.config/zendrel" -- "\$here/-odd.wav" "\$here/--jobs"
|--display :9 - --name=z c.aiff|"\$stage/home/.config/zendrel" --display :9 "\$here/-" --name=z "\$here/c.aiff"
EOF2
[ -d "$stage/cfg/zendrel" ] || fail "the launcher did not create its folder"
echo "install layout: ok"
