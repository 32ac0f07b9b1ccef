#!/usr/bin/env bash
# Figures of the tag reading: the time a load spends reading one file's tags, for each kind of
# tagged file that tests/info/make_tagged.py makes, over 100 copies of each (build/bench/
# tags_bench, built when Google Benchmark is installed). The copies are read from the page
# cache after their first round.
#   bench/tags.sh [BUILD_DIR]     (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
[ -x "$build/bench/tags_bench" ] || { echo "build tags_bench first (ninja -C $build tags_bench)" >&2; exit 1; }

work=$(mktemp -d -t qub-tags-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
# The system's interpreter, for which python3-mutagen is installed.
/usr/bin/python3 "$root/tests/info/make_tagged.py" "$work" 100 >/dev/null 2>&1
"$build/bench/tags_bench" "$work/copies" --benchmark_counters_tabular=true
