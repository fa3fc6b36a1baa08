#!/usr/bin/env bash
# Builds the Debian package of Zendrel into build/package/.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh g++ cmake make pkg-config libwxgtk3.2-dev libgtk-3-dev dpkg-dev
cmake -S . -B build/package -DCMAKE_BUILD_TYPE=Release -DZENDREL_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build build/package -j"$(nproc)"
(cd build/package && cpack -G DEB)
ls build/package/*.deb
