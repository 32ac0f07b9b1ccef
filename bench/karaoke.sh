#!/usr/bin/env bash
# Figures of the karaoke: the CPU of the whole player (% of one core, all threads) over 20 s of a
# 60-second MP3 started from the command line, once with a word-timed lyrics file beside it and
# once without, in turn, for KARAOKE_ROUNDS rounds (4) with the median of the differences; and
# the cost of one karaoke step (karaoke_bench).
# Runs inside scripts/with-test-env.sh when no sound server answers.
#   bench/karaoke.sh [BUILD_DIR]     (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
if ! pactl info >/dev/null 2>&1; then
  exec "$root/scripts/with-test-env.sh" "$0" "$build"
fi
[ -x "$build/dist/QUBmp" ] || { echo "build the player first (ninja -C $build)" >&2; exit 1; }

work=$(mktemp -d -t qub-karaoke-bench-XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

window=20
. "$root/bench/cpu.sh"

# Two program folders and two media folders: the same MP3, with and without lyrics.
for run in plain lyrics; do
  program_copy "$build/dist" "$work/player-$run"
  mkdir -p "$work/media-$run"
done
gst-launch-1.0 -q audiotestsrc num-buffers=6000 samplesperbuffer=441 wave=sine freq=440 \
  ! audio/x-raw,rate=44100,channels=2 ! lamemp3enc ! filesink location="$work/media-plain/song.mp3"
cp "$work/media-plain/song.mp3" "$work/media-lyrics/song.mp3"
# A line every 4 s, four groups of words in each.
awk 'BEGIN {
  print "@TITLE=Benchmark\r"
  for (line = 0; line < 15; ++line) {
    out = ""
    for (g = 0; g <= 4; ++g) {
      h = line * 400 + g * 90
      out = out sprintf("[%02d:%02d:%02d]", int(h / 6000), int(h / 100) % 60, h % 100)
      if (g < 4) out = out "sing a word "
    }
    print out "\r"
  }
}' >"$work/media-lyrics/song.kra"

# The player playing RUN's MP3: sets player_cpu.
measure_player() {
  "$work/player-$1/QUBmp" "$work/media-$1/song.mp3" >"$work/$1.log" 2>&1 &
  pids+=($!)
  local pid=$!
  sleep 3
  player_cpu=$(cpu_percent "$pid")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

rounds=${KARAOKE_ROUNDS:-4}
echo "60-second MP3 from the command line, ${window} s of playback each, into $(pactl get-default-sink)"
differences=()
for round in $(seq 1 "$rounds"); do
  measure_player plain
  plain=$player_cpu
  measure_player lyrics
  difference=$(awk -v a="$player_cpu" -v b="$plain" 'BEGIN { printf "%+.2f", a - b }')
  differences+=("$difference")
  echo "round $round: without lyrics ${plain} %, with word-timed lyrics ${player_cpu} %," \
    "karaoke ${difference} % of one core"
done
echo "karaoke, median of ${rounds} rounds: $(median "${differences[@]}") % of one core"
echo "goal: the karaoke adds at most 0.5 % of one core"
if [ -x "$build/tests/info/karaoke_bench" ]; then
  QT_QPA_PLATFORM=offscreen "$build/tests/info/karaoke_bench" --benchmark_min_time=0.5 2>/dev/null |
    grep '^BM_'
fi
