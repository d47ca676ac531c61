#!/usr/bin/env bash
# Builds the Debian packages of the game and its server (optimised, hardened) into build/package/:
# vandrel_VERSION_ARCH.deb and vandrel-server_VERSION_ARCH.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=build/package
# Debian's hardening flags; the binaries look for their assets in the install prefix alone.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DVANDREL_TESTS=OFF -DVANDREL_BENCH=OFF -DVANDREL_BUILD_TREE_ASSETS=OFF -DVANDREL_GAME_BINDIR=games \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  "$@"
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target vandrel vandrel-server vandrel_man_pages
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB)
ls "$build"/*.deb
