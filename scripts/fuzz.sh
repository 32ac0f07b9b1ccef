#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, build-fuzz/) and runs each from its seed folder
# tests/fuzz/corpus/NAME for SECONDS (default 600), two at a time. Inputs that reach new paths
# are kept outside the tree in $QUB_FUZZ_CORPUS/NAME (default ~/.cache/qubmp-fuzz); a crash, an
# input taking over 2 s, one allocation of 256 MiB or more, or a process over 512 MiB stops that
# target, leaves the input in $QUB_FUZZ_CORPUS/findings and makes the script fail.
#   scripts/fuzz.sh [SECONDS] [NAME...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
shift || true
build=$root/build-fuzz
store=${QUB_FUZZ_CORPUS:-${XDG_CACHE_HOME:-$HOME/.cache}/qubmp-fuzz}
parallel=${QUB_FUZZ_JOBS:-2}

# Warnings are errors in the GCC builds; clang's own extra warnings do not stop the fuzzing.
QUB_NINJA_TARGETS=fuzz_targets "$root/scripts/build.sh" "$build" -DQUB_FUZZ=ON -DQUB_WERROR=OFF \
  -DCMAKE_CXX_COMPILER=clang++

names=("$@")
if ((${#names[@]} == 0)); then
  for seeds in "$root"/tests/fuzz/corpus/*/; do
    names+=("$(basename "$seeds")")
  done
fi
mkdir -p "$store/findings" "$store/logs"
# A small quarantine, so that the process size measures the reader and not the sanitizer: with
# 64 MiB of freed small blocks held back, a reader that keeps nothing grew past 256 MiB in half a
# minute. A reader's own blow-up shows as one large allocation, which has a limit of its own.
export ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=16 UBSAN_OPTIONS=print_stacktrace=1

# One target; prints its name, run count, speed and coverage when it ends.
run_one() {
  local name=$1 log=$store/logs/$1.log
  mkdir -p "$store/$name"
  local status=0
  "$build/tests/fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=2 -malloc_limit_mb=256 -rss_limit_mb=512 \
    -print_final_stats=1 -artifact_prefix="$store/findings/$name-" \
    "$store/$name" "$root/tests/fuzz/corpus/$name" >"$log" 2>&1 || status=$?
  local runs cov speed
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  speed=$(sed -n 's/.* exec\/s: \([0-9]*\).*/\1/p' "$log" | tail -1)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' "$log" | tail -1)
  if ((status == 0)); then
    echo "fuzz $name: ${runs:-?} runs in ${seconds} s, ${speed:-?} exec/s, cov: ${cov:-?}"
  else
    echo "fuzz $name: FAILED after ${runs:-?} runs (exit $status); its report:"
    grep -E 'ERROR|SUMMARY|invariant|runtime error|Test unit written|#[0-9]+ in ' "$log" | head -40
  fi
  return "$status"
}

export -f run_one
export root build store seconds
printf '%s\n' "${names[@]}" | xargs -P "$parallel" -I{} bash -c 'run_one "$1"' _ {}
