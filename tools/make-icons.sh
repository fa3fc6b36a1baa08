#!/usr/bin/env bash
# Renders the icon artwork (data/zendrel.svg) into data/icons/zendrel-N.png
# with librsvg, the renderer GTK draws SVG icons with. The PNGs are committed:
# the build embeds 20, 24 and 48 in the program and installs the others.
# With --check it renders into a temporary folder and fails when a committed
# PNG differs, e.g. after the SVG was changed without running this script.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh librsvg2-bin
sizes=(16 20 24 32 48 64 128 256)

out=data/icons
if [ "${1:-}" = --check ]; then
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
fi
for size in "${sizes[@]}"; do
  rsvg-convert --width "$size" --height "$size" --format png data/zendrel.svg -o "$out/zendrel-$size.png"
done
if [ "$out" != data/icons ]; then
  for size in "${sizes[@]}"; do
    cmp -s "$out/zendrel-$size.png" "data/icons/zendrel-$size.png" ||
      { echo "data/icons/zendrel-$size.png is not the rendering of data/zendrel.svg: run tools/make-icons.sh"; exit 1; }
  done
fi
