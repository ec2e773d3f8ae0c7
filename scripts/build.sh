#!/usr/bin/env bash
# scripts/build.sh DIR [cmake options...]: configures and builds into DIR.
# The build's own output goes to DIR/build.log and is shown when it fails.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1; shift
mkdir -p "$dir"
echo "building in $dir"
if ! { cmake -S . -B "$dir" "$@" && cmake --build "$dir" -j "$(nproc)"; } >"$dir/build.log" 2>&1; then
  tail -n 60 "$dir/build.log"
  echo "build failed: the whole log is $dir/build.log" >&2
  exit 1
fi
