#!/usr/bin/env bash
# The main job: builds brindle and runs a sample program through it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh build
# The sample 8086 program stands in for the compiler, in a scratch folder
# that is its drive C: and holds its store configuration.
root=$PWD
scratch=$(mktemp -d)
cp build/examples/hello/tb.exe examples/hello/7layer.sys "$scratch/"
cd "$scratch" && exec "$root/build/bin/brindle"
