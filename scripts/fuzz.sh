#!/usr/bin/env bash
# scripts/fuzz.sh [SECONDS] [TARGET...]: builds the fuzz preset and runs
# each fuzz target (all by default: bind, config, cpu, dos_path, procedures,
# store_files) for SECONDS (600 by default), side by side, each from its
# seed corpus into a corpus of its own in build-fuzz/fuzz-runs/. An input
# that makes a target fail is left there as crash-* (or timeout-*, oom-*):
# fix the fault and keep the input in tests/fuzz/cases/TARGET/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(bind config cpu dos_path procedures store_files)
scripts/build.sh fuzz
root=$PWD
pids=()
for t in "${targets[@]}"; do
  work=build-fuzz/fuzz-runs/$t
  mkdir -p "$work/corpus"
  ( cd "$work" && "$root/build-fuzz/tests/fuzz/${t}_fuzzer" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=4096 -print_final_stats=1 corpus "$root/tests/fuzz/corpus/$t" </dev/null >log 2>&1 ) &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then result=clean; else result=FAILED; status=1; fi
  runs=$(grep -ah "stat::number_of_executed_units" "build-fuzz/fuzz-runs/$t/log" | tail -1 | awk '{print $2}')
  echo "$t: $result after ${seconds}s, ${runs:-?} inputs (build-fuzz/fuzz-runs/$t/log)"
done
exit $status
