#!/usr/bin/env bash
# The main job: builds brindle and its compiler, then runs the notebook
# example (examples/notes.b) twice on a fresh store in a scratch folder: the
# first run stores a note, the second lists every note the store holds, the
# first run's included. The scratch folder is kept and named at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh release
root=$PWD
scratch=$(mktemp -d -t brindle-XXXXXX)
cp examples/notes.b examples/7layer.sys "$scratch/"
cd "$scratch"
# brindle exits with the program's return code: 255 after a normal end.
run() {
  echo "== brindle $*"
  local code=0
  "$root/build/bin/brindle" "$@" || code=$?
  echo "(exit code $code)"
}
run notes.b add "Persistent objects outlive the run that made them."
run notes.b list
echo "== the store in $scratch:"
ls -l "$scratch"
