#!/usr/bin/env bash
# Installs what the tests need, checks the formatting (tools/check-format.sh),
# builds and runs every test under a virtual display. With ZENDREL_QUICK=1
# the pass under AddressSanitizer and UndefinedBehaviorSanitizer is skipped.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh g++ cmake make pkg-config libwxgtk3.2-dev libgtk-3-dev libgtest-dev \
  xvfb xauth opus-tools sox ffmpeg desktop-file-utils appstream dpkg-dev x11-utils file \
  debhelper lintian librsvg2-bin locales gettext clang-format xdotool dbus at-spi2-core python3-pyatspi
# The translation tests run in German, French and Spanish locales, and the
# program without a window also in German in ISO-8859-1.
tools/make-locales.sh

echo "== Formatting"
tools/check-format.sh

run_suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DZENDREL_TESTS=ON "$@" >/dev/null
  cmake --build "$dir" -j"$(nproc)"
  (cd "$dir" && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure)
}

echo "== Tests"
run_suite build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo

if [ "${ZENDREL_QUICK:-0}" != 1 ]; then
  echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
  export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  run_suite build/asan -DCMAKE_BUILD_TYPE=Debug -DZENDREL_SANITIZE=ON
fi
