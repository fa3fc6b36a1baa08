#!/usr/bin/env bash
# Builds the Debian package from a build, installs it, checks its listed
# dependencies, starts the installed program under the display and waits for
# its window, then removes the package again. Needs root; skipped otherwise.
set -euo pipefail
build=$1
[ "$(id -u)" -eq 0 ] || { echo "not root: skipped"; exit 77; }
work=$(mktemp -d)
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  dpkg -r zendrel >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

cpack -G DEB -B "$work" --config "$build/CPackConfig.cmake" >/dev/null
deb=$(ls "$work"/zendrel_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libwxgtk3.2-1 opus-tools sox; do
  echo "$depends" | grep -q "\b$needed\b" || { echo "missing dependency $needed"; exit 1; }
done

dpkg -i "$deb" >/dev/null
# Every listed dependency is installed.
echo "$depends" | tr ',' '\n' | sed 's/(.*)//; s/|.*//; s/ //g' | while read -r pkg; do
  [ -z "$pkg" ] && continue
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || { echo "not installed: $pkg"; exit 1; }
done
[ -x /usr/bin/zendrel ] && [ -f /usr/share/applications/org.zendrel.Zendrel.desktop ]

cd "$work"
/usr/bin/zendrel >/dev/null 2>&1 &
pid=$!
for _ in $(seq 100); do
  if xwininfo -root -tree | grep -q '" Zendrel"'; then
    echo "debian package: ok"
    exit 0
  fi
  sleep 0.1
done
echo "the installed program showed no window"
exit 1
