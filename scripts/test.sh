#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the CI configuration and the release configuration (both
# with warnings as errors: the optimiser finds warnings the Debug build never sees) and runs the
# whole test suite. On a fresh 2-core machine all of it takes about 35 minutes (README, "Test
# slices and CI").
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
cmake --preset ci
cmake --build --preset ci -j "$jobs"
cmake --preset ci-release
cmake --build --preset ci-release -j "$jobs"
ctest --preset ci -j "$jobs"
# The Debian packages: built optimised, checked by lintian, unpacked into a temporary root and run
# from there (docs/install.md).
scripts/package.sh
scripts/check-packages.sh
