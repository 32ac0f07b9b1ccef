#!/usr/bin/env bash
# Takes the manual's screenshots of the real player under a throw-away X server:
#   scripts/screenshots.sh [BUILD_DIR] [OUT_DIR]
# BUILD_DIR is a finished build (default: build), OUT_DIR receives the PNG files (default:
# docs/screenshots). The player runs from a temporary copy of the program folder; the script
# starts its own X and sound servers (scripts/with-test-env.sh) and stops what it started.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=${2:-$root/docs/screenshots}
mkdir -p "$out"
out=$(cd "$out" && pwd)

if [ -z "${QUB_SCREENSHOT_DESKTOP:-}" ]; then
  QUB_SCREENSHOT_DESKTOP=1 exec "$root/scripts/with-test-env.sh" "$0" "$build" "$out"
fi

qubshot=$build/tools/screenshot/qubshot
prog=$(mktemp -d -t qubmp-shots-XXXXXX)
cp -r "$build/dist/." "$prog/"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$prog"
}
trap cleanup EXIT

"$qubshot" backdrop '#A7C4D6' &
pids+=($!)
sleep 1

# Starts the player and waits until its main window (W x H, the skin's background) is shown;
# sets win_x win_y win_w win_h. The loading window carries the same title, hence the size.
start_player() {
  (cd "$prog" && exec ./QUBmp) >/dev/null 2>&1 &
  player=$!
  pids+=("$player")
  for _ in $(seq 1 100); do
    for window in $(xdotool search --onlyvisible --name '^QUBmp$' 2>/dev/null); do
      eval "$(xdotool getwindowgeometry --shell "$window")"
      if [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ]; then
        sleep 2 # the first frames of the face, and a skin's move to the screen's bottom
        eval "$(xdotool getwindowgeometry --shell "$window")"
        win_x=$X win_y=$Y win_w=$WIDTH win_h=$HEIGHT
        return 0
      fi
    done
    sleep 0.1
  done
  echo "screenshots: the player's main window did not appear" >&2
  exit 1
}

# Clicks a point of the player's window with a mouse button.
click() {
  xdotool mousemove "$((win_x + $1))" "$((win_y + $2))" sleep 0.2 click "$3"
}

# Saves the window with a margin of desktop around it.
grab_window() {
  local m=24
  "$qubshot" grab "$out/$1" "$((win_x - m))" "$((win_y - m))" "$((win_w + 2 * m))" "$((win_h + 2 * m))"
}

# Closes the player with its exit button (at X Y of the window) and waits for it to write its
# settings.
quit_player() {
  click "$1" "$2" 1
  for _ in $(seq 1 50); do
    kill -0 "$player" 2>/dev/null || return 0
    sleep 0.1
  done
  echo "screenshots: the player did not close" >&2
  exit 1
}

# The default skin: at rest, answering a touch on her head, and with the pop-up menu.
start_player 300 280
xdotool mousemove 0 0
grab_window default-rest.png
click 222 40 1
sleep 2.5
grab_window default-talk.png
# A touch that changed nothing would only repeat the picture at rest.
if cmp -s "$out/default-rest.png" "$out/default-talk.png"; then
  rm "$out/default-talk.png"
  echo "screenshots: the touch got no answer; default-talk.png is not written" >&2
fi
click 70 90 3
sleep 1
"$qubshot" grab "$out/default-menu.png" "$((win_x - 24))" "$((win_y - 24))" 360 400
xdotool key Escape
sleep 0.5
quit_player 84 14

# The sample skin, chosen in the settings the player just wrote: it sits on the screen's bottom.
sed -i "1s|.*|$prog/skin/sample/sample.qsf\r|; 9s|.*|sample.qsf\r|" "$prog/config.ini"
start_player 340 120
click 58 56 1
sleep 2.5
screen_h=$(xdpyinfo 2>/dev/null | awk '/dimensions:/ { split($2, d, "x"); print d[2] }')
"$qubshot" grab "$out/sample-bottom.png" "$((win_x - 40))" "$((screen_h - win_h - 40))" \
  "$((win_w + 80))" "$((win_h + 40))"
quit_player 320 21
echo "screenshots: written to $out"
