#!/usr/bin/env bash
# scripts/build.sh PRESET [cmake options...]: configures and builds one of
# the presets of CMakePresets.json (release into build/, asan into
# build-asan/, fuzz into build-fuzz/). The build's own output goes to the
# build folder's build.log and is shown when it fails.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=$1; shift
case $preset in
  release) dir=build ;;
  asan) dir=build-asan ;;
  fuzz) dir=build-fuzz ;;
  *) echo "scripts/build.sh: no preset $preset (release, asan or fuzz)" >&2; exit 2 ;;
esac
mkdir -p "$dir"
echo "building $preset in $dir"
if ! { cmake --preset "$preset" "$@" && cmake --build --preset "$preset" -j "$(nproc)"; } >"$dir/build.log" 2>&1; then
  tail -n 60 "$dir/build.log"
  echo "build failed: the whole log is $dir/build.log" >&2
  exit 1
fi
