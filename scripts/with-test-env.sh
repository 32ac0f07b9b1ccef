#!/usr/bin/env bash
# Runs a command inside a throw-away desktop: its own X server (Xvfb), its own PulseAudio daemon
# with three null sinks, and HOME / XDG folders in a temporary folder. Everything it started is
# stopped by PID when the command ends, whether it passed or failed.
#   scripts/with-test-env.sh COMMAND [ARGS...]
set -uo pipefail

scratch=$(mktemp -d -t qubmp-test-XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null
  done
  for pid in "${pids[@]}"; do
    wait "$pid" 2>/dev/null
  done
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

export HOME="$scratch/home"
export XDG_RUNTIME_DIR="$scratch/runtime"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
export XDG_CACHE_HOME="$HOME/.cache" XDG_STATE_HOME="$HOME/.local/state"
mkdir -p "$HOME/Desktop" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
unset PULSE_SERVER
# No session bus unless a test starts its own: with no address at all, D-Bus would start one
# bus on the shared X server for every suite of the run (autolaunch), and a test connecting
# while another suite's launch raced it could wait for its answer forever.
export DBUS_SESSION_BUS_ADDRESS=disabled:

# X server on the first free display number.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
  display=$((display + 1))
done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$scratch/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=":$display"

pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes \
  -L module-native-protocol-unix \
  -L "module-null-sink sink_name=qub_null sink_properties=device.description=QUBmp-Null" \
  -L "module-null-sink sink_name=qub_null2 sink_properties=device.description=QUBmp-Null(WDM)" \
  -L "module-null-sink sink_name=qub_null3 sink_properties=device.description=''" \
  -L module-always-sink >"$scratch/pulse.log" 2>&1 &
pids+=($!)

for _ in $(seq 1 100); do
  if [ -e "/tmp/.X11-unix/X$display" ] && pactl info >/dev/null 2>&1; then
    break
  fi
  sleep 0.1
done
if ! [ -e "/tmp/.X11-unix/X$display" ]; then
  echo "with-test-env: Xvfb did not start:" >&2
  cat "$scratch/xvfb.log" >&2
  exit 1
fi
if ! pactl info >/dev/null 2>&1; then
  echo "with-test-env: PulseAudio did not start:" >&2
  cat "$scratch/pulse.log" >&2
  exit 1
fi
pactl set-default-sink qub_null >/dev/null

"$@"
