#!/usr/bin/env bash
# The main job: builds brindle and runs a sample program through it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh build
exec build/bin/cpu-bench
