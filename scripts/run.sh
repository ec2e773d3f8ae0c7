#!/usr/bin/env bash
# The main job: builds brindle and runs a Brindle program through it twice,
# on a fresh store in a scratch folder. The first run stores a vector of
# strings and a vector of reals; the second finds them again in the store.
# (The compiler is not built yet: the sample 8086 program stands in for
# tb.exe.) The scratch folder is kept and named at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh release
root=$PWD
scratch=$(mktemp -d -t brindle-XXXXXX)
cp build/examples/roundtrip/tb.exe examples/roundtrip/7layer.sys "$scratch/"
cd "$scratch"
# brindle exits with the program's return code: 255 after a normal end.
for step in write read; do
  echo "== brindle $step"
  code=0
  "$root/build/bin/brindle" "$step" || code=$?
  echo "(exit code $code)"
done
echo "== the store in $scratch:"
ls -l "$scratch"
