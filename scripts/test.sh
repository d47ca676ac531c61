#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the CI configuration, runs the whole test suite, then
# builds and checks the Debian packages. Both builds treat warnings as errors: the packages' build
# is the optimised one, where GCC finds warnings the Debug build never sees. On a fresh 2-core
# machine all of it takes about 30 minutes (README, "Test slices and CI").
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
cmake --preset ci
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs"
# The Debian packages: built optimised, checked by lintian, unpacked into a temporary root and run
# from there (docs/install.md).
scripts/package.sh -DVANDREL_WERROR=ON
scripts/check-packages.sh
