#!/usr/bin/env bash
# Figures of the media device: a 60-second MP3 played through the device and the transport
# (play timer included) against a bare `gst-launch-1.0 playbin` of the same file, the floor.
# Prints the time from process start to a loaded file, the CPU (% of one core, all threads) over
# 20 s of playback, and the peak RSS of each, for two rounds. Runs inside scripts/with-test-env.sh when no sound server
# answers.
#   bench/playback.sh [BUILD_DIR]     (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
if ! pactl info >/dev/null 2>&1; then
  exec "$root/scripts/with-test-env.sh" "$0" "$build"
fi
bench="$build/bench/playback_bench"
[ -x "$bench" ] || { echo "build $bench first (ninja -C $build playback_bench)" >&2; exit 1; }

work=$(mktemp -d -t qub-bench-XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

mp3="$work/sixty seconds.mp3"
gst-launch-1.0 -q audiotestsrc num-buffers=6000 samplesperbuffer=441 wave=sine freq=440 \
  ! audio/x-raw,rate=44100,channels=2 ! lamemp3enc ! filesink location="$mp3"

window=20

. "$root/bench/cpu.sh"

peak_rss() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }

now_ms() { date +%s%3N; }

# The device with FILE [WxH]: sets started, ready, device_cpu, device_rss.
measure_device() {
  started=$(now_ms)
  "$bench" "$1" $((window + 5)) ${2:+"$2"} >"$work/bench.out" &
  pids+=($!)
  local pid=$!
  until grep -q '^playing' "$work/bench.out" 2>/dev/null; do
    kill -0 "$pid" 2>/dev/null || { echo "playback_bench failed" >&2; exit 1; }
    sleep 0.05
  done
  ready=$(awk '/^ready/ { print $2 }' "$work/bench.out")
  sleep 1
  device_cpu=$(cpu_percent "$pid")
  device_rss=$(peak_rss "$pid")
  wait "$pid" || true
}

# The floor with URI [SINK SETTINGS...]: sets floor_cpu, floor_rss.
measure_floor() {
  gst-launch-1.0 -q playbin uri="$1" audio-sink=pulsesink "${@:2}" >/dev/null 2>&1 &
  pids+=($!)
  local pid=$!
  sleep 1
  floor_cpu=$(cpu_percent "$pid")
  floor_rss=$(peak_rss "$pid")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# The sound server's first stream costs more than the later ones: warm it up, then measure the
# two in turn, twice.
timeout 3 gst-launch-1.0 -q playbin uri="file://$work/sixty%20seconds.mp3" \
  audio-sink=pulsesink >/dev/null 2>&1 || true
echo "60-second MP3, ${window} s of playback each, into $(pactl get-default-sink)"
report() {
  echo "$1: device ${device_cpu} % of one core (start to loaded file" \
    "$((ready - started)) ms, peak RSS ${device_rss} kB);" \
    "floor (gst-launch-1.0 playbin$2) ${floor_cpu} % (peak RSS ${floor_rss} kB);" \
    "device / floor $(awk -v d="$device_cpu" -v f="$floor_cpu" 'BEGIN { printf "%.2f", d / f }')"
}
for round in 1 2; do
  measure_device "$mp3"
  measure_floor "file://$work/sixty%20seconds.mp3"
  report "MP3, round $round" ""
done
echo "goal for sound: device / floor <= 1.2"

# A picture: 640x360 H.264, shown in a video surface of its own size against ximagesink.
if [ -n "${DISPLAY:-}" ]; then
  movie="$work/movie.mov"
  gst-launch-1.0 -q qtmux name=m ! filesink location="$movie" \
    videotestsrc num-buffers=1500 pattern=ball ! video/x-raw,width=640,height=360,framerate=25/1 \
    ! x264enc speed-preset=ultrafast ! m. \
    audiotestsrc num-buffers=6000 samplesperbuffer=441 ! audio/x-raw,rate=44100,channels=2 \
    ! lamemp3enc ! m.
  measure_device "$movie" 640x360
  measure_floor "file://$movie" video-sink=ximagesink
  report "640x360 H.264 with sound" " video-sink=ximagesink"
fi
