#!/usr/bin/env bash
# Configures and builds QUBmp into a build folder; the ready program folder is BUILD/dist.
#   scripts/build.sh [BUILD_DIR] [extra cmake options...]
# QUB_NINJA_TARGETS, when set, names the targets to build instead of all.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift || true
# ccache, when present, keeps rebuilds of unchanged files cheap; paths are hashed relative to
# the source folder so that separate checkouts share the cache.
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@" >/dev/null
ninja -C "$build" ${QUB_NINJA_TARGETS:-}
