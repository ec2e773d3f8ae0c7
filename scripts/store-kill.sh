#!/usr/bin/env bash
# scripts/store-kill.sh [KILLS] [SEED]: the store's kill harness at length
# (CTest runs 40 kills): brindle on a churning program, killed with SIGKILL
# at KILLS random moments (500 by default), the store checked and compared
# after each. Builds the release build first; the scratch store is in
# build/store-kill/.
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-500}
seed=${2:-$RANDOM}
scripts/build.sh release
echo "store kill harness: $kills kills, seed $seed"
time build/tests/store/kill/store-kill-harness --kills "$kills" --seed "$seed" --folder "$PWD/build/store-kill"
