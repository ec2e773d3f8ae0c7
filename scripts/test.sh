#!/usr/bin/env bash
# Builds everything and runs every test: first the optimised build, then the
# same tests under the address and undefined-behaviour sanitizers. Options
# are handed to both configurations (CI adds -DBRINDLE_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)
scripts/build.sh release "$@"
ctest --preset release -j "$jobs"
scripts/build.sh asan "$@"
ctest --preset asan -j "$jobs"
