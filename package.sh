#!/usr/bin/env bash
# Builds the Debian package of Zendrel with debhelper (debian/) into
# build/package/, or into the folder given, and checks it with
# lintian --pedantic: any error or warning fails the script.
set -euo pipefail
cd "$(dirname "$0")"
out=$(realpath -m "${1:-build/package}")
tools/deps.sh dpkg-dev debhelper file lintian g++ cmake make pkgconf gettext libwxgtk3.2-dev libgtk-3-dev
dpkg-checkbuilddeps

# dpkg-buildpackage writes its results beside the source folder and its
# work files inside it, so it builds a copy of the tree in the output folder.
version=$(dpkg-parsechangelog -S Version)
src="$out/zendrel-$version"
rm -rf "$src"
mkdir -p "$src"
trap 'rm -rf "$src"' EXIT
tar -c --exclude=./build --exclude=./.git . | tar -x -C "$src"
rm -f "$out"/zendrel_"$version"_*
(cd "$src" && DEB_BUILD_OPTIONS="parallel=$(nproc)" dpkg-buildpackage --build=binary --no-sign >"$out/build.log" 2>&1) ||
  { tail -n 40 "$out/build.log"; echo "the package build failed; whole log: $out/build.log"; exit 1; }

deb=$(ls "$out"/zendrel_"$version"_*.deb)
lintian --pedantic --display-info --fail-on error,warning "$deb"
echo "$deb"
