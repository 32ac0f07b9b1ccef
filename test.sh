#!/usr/bin/env bash
# Installs what QUBmp needs on Debian 12, builds it with warnings as errors and runs the whole
# test suite inside its own X server and sound server; then the same suite built with
# AddressSanitizer and UndefinedBehaviorSanitizer; last, every fuzz target for 30 s from its seeds.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
jobs=$(nproc)
"$root/scripts/install-deps.sh"

"$root/scripts/build.sh" "$root/build" -DQUB_WERROR=ON
"$root/scripts/with-test-env.sh" \
  ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

"$root/scripts/build.sh" "$root/build-asan" -DQUB_WERROR=ON -DQUB_SANITIZE=ON \
  -DCMAKE_BUILD_TYPE=Debug
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
"$root/scripts/with-test-env.sh" \
  ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs"

"$root/scripts/fuzz.sh" 30
