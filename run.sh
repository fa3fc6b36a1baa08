#!/usr/bin/env bash
# Installs what Zendrel needs, builds it and starts it.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh g++ cmake make pkg-config libwxgtk3.2-dev libgtk-3-dev gettext opus-tools sox ffmpeg
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DZENDREL_TESTS=OFF >/dev/null
cmake --build build/release -j"$(nproc)"
exec build/release/zendrel
