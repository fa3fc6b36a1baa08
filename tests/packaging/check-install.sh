#!/usr/bin/env bash
# Installs a build into temporary folders and checks that every file lands in
# its place, for two prefixes, and that the desktop entry and the AppStream
# metadata pass their validators.
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

for prefix in /usr /opt/zendrel; do
  DESTDIR="$stage/$prefix-root" cmake --install "$build" --prefix "$prefix" >/dev/null
  root="$stage/$prefix-root$prefix"
  for file in bin/zendrel bin/zendrel-desktop \
              share/applications/org.zendrel.Zendrel.desktop \
              share/metainfo/org.zendrel.Zendrel.metainfo.xml \
              share/icons/hicolor/48x48/apps/org.zendrel.Zendrel.png \
              share/icons/hicolor/scalable/apps/org.zendrel.Zendrel.svg \
              share/man/man1/zendrel.1; do
    [ -f "$root/$file" ] || { echo "missing: $prefix/$file"; exit 1; }
  done
  [ -x "$root/bin/zendrel" ] && [ -x "$root/bin/zendrel-desktop" ] || { echo "not executable under $prefix"; exit 1; }
done

root="$stage//usr-root/usr"
desktop-file-validate "$root/share/applications/org.zendrel.Zendrel.desktop"
appstreamcli validate --no-net "$root/share/metainfo/org.zendrel.Zendrel.metainfo.xml"
file "$root/share/icons/hicolor/48x48/apps/org.zendrel.Zendrel.png" | grep -q "48 x 48" || { echo "icon is not 48x48"; exit 1; }
grep -qx "Exec=zendrel-desktop" "$root/share/applications/org.zendrel.Zendrel.desktop"
grep -qx "Icon=org.zendrel.Zendrel" "$root/share/applications/org.zendrel.Zendrel.desktop"

# The launcher starts the program in the user's configuration folder.
home="$stage/home"
mkdir -p "$home" "$stage/fakebin"
printf '#!/bin/sh\npwd > "%s/started-in"\n' "$stage" > "$stage/fakebin/zendrel"
chmod +x "$stage/fakebin/zendrel"
HOME="$home" XDG_CONFIG_HOME= PATH="$stage/fakebin:$PATH" "$root/bin/zendrel-desktop"
[ "$(cat "$stage/started-in")" = "$home/.config/zendrel" ] || { echo "launcher started in $(cat "$stage/started-in")"; exit 1; }
echo "install layout: ok"
