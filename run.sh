#!/usr/bin/env bash
# Installs what QUBmp needs on Debian 12, builds it and starts the player with its default skin.
# Arguments are handed to the player as its command line (media files, playlists, skins).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build" -DQUB_TESTS=OFF
exec "$root/build/dist/QUBmp" "$@"
