#!/usr/bin/env bash
# Figures of the movie window: the whole player showing a 640x360 H.264 video (with sound) in
# its movie window, against `gst-launch-1.0 playbin video-sink=ximagesink` on the same file, the
# floor. Prints the CPU (% of one core, all threads) over 20 s of playback of each, two rounds.
# Runs inside scripts/with-test-env.sh when no X server or sound server answers.
#   bench/movie.sh [BUILD_DIR]     (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
if [ -z "${DISPLAY:-}" ] || ! pactl info >/dev/null 2>&1; then
  exec "$root/scripts/with-test-env.sh" "$0" "$build"
fi
[ -x "$build/dist/QUBmp" ] || { echo "build $build first (scripts/build.sh)" >&2; exit 1; }

work=$(mktemp -d -t qub-bench-XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

movie="$work/movie.mov"
gst-launch-1.0 -q qtmux name=m ! filesink location="$movie" \
  videotestsrc num-buffers=1500 pattern=ball ! video/x-raw,width=640,height=360,framerate=25/1 \
  ! x264enc speed-preset=ultrafast ! m. \
  audiotestsrc num-buffers=6000 samplesperbuffer=441 ! audio/x-raw,rate=44100,channels=2 \
  ! lamemp3enc ! m.

window=20
. "$root/bench/cpu.sh"

# The player from a copy of the program folder, the file on its command line (which plays it).
measure_player() {
  rm -rf "$work/program"
  program_copy "$build/dist" "$work/program"
  "$work/program/QUBmp" "$movie" >/dev/null 2>&1 &
  pids+=($!)
  local pid=$!
  sleep 3
  player_cpu=$(cpu_percent "$pid")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

measure_floor() {
  gst-launch-1.0 -q playbin uri="file://$movie" audio-sink=pulsesink video-sink=ximagesink \
    >/dev/null 2>&1 &
  pids+=($!)
  local pid=$!
  sleep 3
  floor_cpu=$(cpu_percent "$pid")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

echo "640x360 H.264 with sound, ${window} s of playback each"
for round in 1 2; do
  measure_player
  measure_floor
  echo "round $round: player (movie window) ${player_cpu} % of one core;" \
    "floor (gst-launch-1.0 playbin video-sink=ximagesink) ${floor_cpu} %;" \
    "player / floor $(awk -v d="$player_cpu" -v f="$floor_cpu" 'BEGIN { printf "%.2f", d / f }')"
done
echo "goal: player / floor <= 1.5"
