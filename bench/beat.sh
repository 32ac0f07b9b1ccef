#!/usr/bin/env bash
# Figures of the beat finding: the CPU of the whole player (% of one core, all threads) over 20 s
# of a 60-second MP3 click track at 120 bpm started from the command line, with "リズムに乗る"
# off and on (character.ini beside the player), in turn, for BEAT_ROUNDS rounds (4) of one run,
# with the median of the paired differences.
# Runs inside scripts/with-test-env.sh when no sound server answers.
#   bench/beat.sh [BUILD_DIR]     (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
if ! pactl info >/dev/null 2>&1; then
  exec "$root/scripts/with-test-env.sh" "$0" "$build"
fi
[ -x "$build/dist/QUBmp" ] || { echo "build the player first (ninja -C $build)" >&2; exit 1; }

work=$(mktemp -d -t qub-beat-bench-XXXXXX)
player=""
finish() {
  if [ -n "$player" ]; then
    kill "$player" 2>/dev/null || true
    wait "$player" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap finish EXIT

window=20
. "$root/bench/cpu.sh"

# 80 Hz ticks of 100 ms every half second: a kick the low band hears.
gst-launch-1.0 -q audiotestsrc num-buffers=6000 samplesperbuffer=441 wave=ticks freq=80 \
  sine-periods-per-tick=8 tick-interval=500000000 \
  ! audio/x-raw,rate=44100,channels=2 ! lamemp3enc ! filesink location="$work/clicks.mp3"
for option in 0 1; do
  program_copy "$build/dist" "$work/player-$option"
  printf 'beat=%s\r\nsleep=0\r\n' "$option" >"$work/player-$option/character.ini"
done

# CPU of the player with the option off (0) or on (1): sets cpu.
cpu_with_option() {
  "$work/player-$1/QUBmp" "$work/clicks.mp3" >"$work/player-$1.log" 2>&1 &
  player=$!
  sleep 3
  cpu=$(cpu_percent "$player")
  kill "$player" 2>/dev/null || true
  wait "$player" 2>/dev/null || true
  player=""
}

echo "60-second MP3 click track from the command line, ${window} s of playback each, into $(pactl get-default-sink)"
rounds=${BEAT_ROUNDS:-4}
differences=()
for round in $(seq 1 "$rounds"); do
  cpu_with_option 0
  off=$cpu
  cpu_with_option 1
  difference=$(awk -v a="$cpu" -v b="$off" 'BEGIN { printf "%+.2f", a - b }')
  differences+=("$difference")
  echo "round $round: リズムに乗る off ${off} %, on ${cpu} %, beat finding ${difference} % of one core"
done
echo "beat finding, median of ${rounds} rounds: $(median "${differences[@]}") % of one core"
echo "goal: the beat finding adds at most 0.2 % of one core"
