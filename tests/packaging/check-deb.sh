#!/usr/bin/env bash
# Builds the Debian package with ./package.sh (which fails on any lintian
# --pedantic error or warning) and checks the .deb without installing it:
# an installed zendrel package is never touched. The package is unpacked into
# a throwaway root; its dependencies must name the packages of every library
# the program links, and the unpacked program, started through its menu
# launcher with the system's libraries, must show its window under the
# display with the window class the desktop entry names.
set -euo pipefail
source=$1
work=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ]; then
    # What the program does on a close request is not this test's concern.
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "$*"; exit 1; }
[ -n "${DISPLAY:-}" ] || fail "no display: run under xvfb-run"

deb=$("$source/package.sh" "$work/out" | tail -n 1)
root="$work/root"
dpkg-deb -x "$deb" "$root"
program="$root/usr/bin/zendrel"
programs=("$program" "$root/usr/libexec/zendrel/zendrel-window" "$root/usr/libexec/zendrel/zendrel-batch")

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
names=$(tr ',' '\n' <<<"$depends" | sed 's/(.*)//; s/|.*//; s/ //g')
for needed in opus-tools sox libwxgtk3.2-1 libwxbase3.2-1 libgtk-3-0; do
  grep -qx "$needed" <<<"$names" || fail "missing dependency $needed"
done
# ffmpeg decodes the inputs opusenc cannot read; without it only those fail.
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Recommends: $recommends"
recommended=$(tr ',' '\n' <<<"$recommends" | sed 's/(.*)//; s/|.*//; s/ //g')
grep -qx ffmpeg <<<"$recommended" || fail "ffmpeg is not recommended"
# Each library the programs link directly belongs to a listed package.
for file in "${programs[@]}"; do
  for lib in $(objdump -p "$file" | awk '$1 == "NEEDED" {print $2}'); do
    path=$(ldd "$file" | awk -v lib="$lib" '$1 == lib {print $3}')
    [ -n "$path" ] || fail "$lib is not found on this system"
    owner=$(dpkg -S "$path" 2>/dev/null || dpkg -S "$(realpath "$path")" 2>/dev/null || dpkg -S "${path#/usr}" 2>/dev/null) ||
      fail "no package owns $path"
    grep -qx "${owner%%:*}" <<<"$names" || fail "$lib comes from ${owner%%:*}, which is not a dependency"
  done
done

# One version everywhere: the package (debian/changelog), the program (the
# build) and the newest release in the AppStream metadata.
version=$(dpkg-deb -f "$deb" Version)
[ "$("$program" --version)" = "zendrel $version" ] || fail "package $version, program $("$program" --version)"
newest=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p;T;q' "$root/usr/share/metainfo/org.zendrel.zendrel.metainfo.xml")
[ "$newest" = "$version" ] || fail "package $version, newest AppStream release $newest"

# The catalogues are in the package, where the program finds them.
languages=$(grep -E '^[a-zA-Z_@]+$' "$source/po/LINGUAS")
for language in $languages; do
  [ -f "$root/usr/share/locale/$language/LC_MESSAGES/zendrel.mo" ] || fail "no $language catalogue in the package"
done
usage=$(LC_ALL=fr_FR.UTF-8 LANGUAGE=fr "$program" --help | head -n 1)
[ "$usage" = "Utilisation : zendrel [--jobs N] [FICHIER...]" ] || fail "--help in French begins: $usage"

# Debian's hardening flags reached the programs: PIE, full RELRO, stack
# protector. (Read whole before grep: an early grep -q would fail the pipe.)
for file in "${programs[@]}"; do
  grep -q 'Flags: NOW PIE' <<<"$(readelf -d "$file")" || fail "$file is not PIE with BIND_NOW"
  grep -q GNU_RELRO <<<"$(readelf -l "$file")" || fail "$file has no RELRO"
  grep -q __stack_chk_fail <<<"$(nm -D "$file")" || fail "$file has no stack protector"
done

# Started the way the desktop menu starts it, in a fresh home.
home="$work/home"
mkdir -p "$home"
(cd "$work" && HOME="$home" XDG_CONFIG_HOME= PATH="$root/usr/bin:$PATH" exec zendrel-desktop) >"$work/log" 2>&1 &
pid=$!
window=""
for _ in $(seq 100); do
  for id in $(xwininfo -root -tree | awk '/" Zendrel"/ {print $1}'); do
    xprop -id "$id" _NET_WM_PID | grep -q "= $pid\$" && window=$id
  done
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { cat "$work/log"; fail "the unpacked program showed no window"; }
[ "$(readlink "/proc/$pid/exe")" = "${programs[1]}" ] || fail "the program that ran is $(readlink "/proc/$pid/exe")"
[ "$(readlink "/proc/$pid/cwd")" = "$home/.config/zendrel" ] || fail "started in $(readlink "/proc/$pid/cwd")"
wm_class=$(xprop -id "$window" WM_CLASS | sed 's/.*", "\(.*\)"$/\1/')
startup_class=$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/org.zendrel.zendrel.desktop")
[ "$wm_class" = "$startup_class" ] || fail "the window's class is $wm_class, the desktop entry says $startup_class"
echo "debian package: ok"
