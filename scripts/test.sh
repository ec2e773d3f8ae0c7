#!/usr/bin/env bash
# Builds everything and runs every test: first the optimised build, then the
# same tests under the address and undefined-behaviour sanitizers, then the
# fuzz targets (clang, libFuzzer) for a few seconds each. Options are handed
# to every configuration (CI adds -DBRINDLE_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)
scripts/build.sh release "$@"
ctest --preset release -j "$jobs"
scripts/build.sh asan "$@"
ctest --preset asan -j "$jobs"
scripts/build.sh fuzz "$@"
ctest --preset fuzz -j "$jobs"
