#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the CI configuration and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
cmake --preset ci
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs"
# The Debian packages: built optimised, checked by lintian, unpacked into a temporary root and run
# from there (docs/install.md).
scripts/package.sh
scripts/check-packages.sh
