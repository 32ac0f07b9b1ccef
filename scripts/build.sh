#!/usr/bin/env bash
# Configures and builds QUBmp into a build folder; the ready program folder is BUILD/dist.
#   scripts/build.sh [BUILD_DIR] [extra cmake options...]
# QUB_NINJA_TARGETS, when set, names the targets to build instead of all.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift || true
# ccache, when present, keeps rebuilds of unchanged files cheap. Each checkout hashes its own
# absolute paths: a cache shared between checkouts was seen to hand one checkout an object
# compiled against another checkout's headers.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@" >/dev/null
ninja -C "$build" ${QUB_NINJA_TARGETS:-}
