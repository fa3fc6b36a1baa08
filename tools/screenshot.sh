#!/usr/bin/env bash
# Takes the README's screenshot (docs/screenshot.png): the window with a few
# files listed and an Encode of them in progress, under a virtual display.
# With a language of po/LINGUAS (tools/screenshot.sh de), the window speaks
# it and the picture is docs/screenshot-<language>.png.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh g++ cmake make pkg-config libwxgtk3.2-dev libgtk-3-dev libgtest-dev gettext xvfb xauth \
  opus-tools sox imagemagick x11-utils xdotool
language=${1:-}
picture=docs/screenshot${language:+-$language}.png
locale=C.UTF-8
if [ -n "$language" ]; then
  tools/make-locales.sh
  locale=$(locale -a | grep -m 1 -i "^${language}_.*\.utf-\?8$") || { echo "no UTF-8 locale for $language"; exit 1; }
fi
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENDREL_TESTS=ON >/dev/null
cmake --build build/test -j"$(nproc)" --target screenshot_scene

scene=$(mktemp -d)
trap 'rm -rf "$scene"' EXIT
sox -q -n -r 48000 -c 2 -b 16 "$scene/Morning Light.wav" synth 3 sine 440 vol 0.5
sox -q -n -r 44100 -c 2 -b 16 "$scene/Harbour Song.aiff" synth 2 pluck 220 vol 0.5
sox -q -n -r 48000 -c 1 -b 16 "$scene/Interlude.wav" synth 1 sine 660 vol 0.5
sox -q -n -r 48000 -c 2 -b 16 "$scene/night.wav" synth 2 sine 330 vol 0.5
opusenc --quiet "$scene/night.wav" "$scene/Night Train.opus"
rm "$scene/night.wav"
# The encoder takes its time over the last file, so that the run is seen
# going on.
mkdir "$scene/bin"
printf '#!/bin/sh\ncase "$*" in *Interlude*) sleep 30;; esac\nexec /usr/bin/opusenc "$@"\n' > "$scene/bin/opusenc"
chmod +x "$scene/bin/opusenc"

LC_ALL=$locale LANGUAGE=$language xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  build/test/tests/screenshot_scene "$1" "$1/ready" "$1/bin/opusenc" &
  for _ in $(seq 200); do [ -f "$1/ready" ] && break; sleep 0.05; done
  id=$(xwininfo -name " Zendrel" | awk "/Window id:/ {print \$4}")
  # The pointer away from the window, so that no tooltip shows.
  xdotool mousemove 1279 1023
  sleep 1
  import -window "$id" "$2"
  kill %1
' _ "$scene" "$picture"
echo "$picture"
