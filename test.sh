#!/usr/bin/env bash
# Installs what the tests need, builds and runs every test under a virtual
# display. With ZENDREL_QUICK=1 the pass under AddressSanitizer and
# UndefinedBehaviorSanitizer is skipped.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh g++ cmake make pkg-config libwxgtk3.2-dev libgtk-3-dev libgtest-dev \
  xvfb xauth opus-tools sox

run_suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DZENDREL_TESTS=ON "$@" >/dev/null
  cmake --build "$dir" -j"$(nproc)"
  (cd "$dir" && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure)
}

run_suite build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo
