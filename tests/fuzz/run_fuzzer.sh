#!/usr/bin/env bash
# run_fuzzer.sh FUZZER SOURCE_DIR NAME SECONDS WORK_DIR: every regression
# case of the target once, then SECONDS of fuzzing from its seed corpus
# (new inputs go to a scratch corpus in WORK_DIR, the seeds stay as they
# are). Fails on the first input that makes the target fail.
set -euo pipefail
fuzzer=$1 source=$2 name=$3 seconds=$4 work=$5/$name
mkdir -p "$work/corpus"
cd "$work"
cases=("$source/cases/$name"/*)
if [ -e "${cases[0]}" ]; then
  "$fuzzer" "${cases[@]}" </dev/null
fi
"$fuzzer" -max_total_time="$seconds" -seed=1 -print_final_stats=1 -timeout=10 -rss_limit_mb=4096 \
  "$work/corpus" "$source/corpus/$name" </dev/null
