#!/usr/bin/env bash
# Builds a release build with the benchmark program and runs it under a
# virtual display. Prints one table of figures with their ratios.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh g++ cmake make pkg-config libwxgtk3.2-dev libgtk-3-dev xvfb xauth opus-tools sox ffmpeg
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DZENDREL_TESTS=OFF -DZENDREL_BENCH=ON >/dev/null
cmake --build build/bench -j"$(nproc)"
xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench/zendrel_bench
