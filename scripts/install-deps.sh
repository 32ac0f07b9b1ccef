#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing QUBmp needs.
# Idempotent: packages already present are left alone; the archive index is read once.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config clang-format ccache
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
  libarchive-dev libpulse-dev libsodium-dev libtag1-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  librsvg2-bin
  # fuzzing: clang with its libFuzzer and sanitizer runtimes
  clang libclang-rt-14-dev
  # run: media engine, decoders, MIDI soundfont, sound server, fonts
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
  gstreamer1.0-plugins-ugly gstreamer1.0-libav gstreamer1.0-pulseaudio gstreamer1.0-alsa
  gstreamer1.0-tools
  timgm6mb-soundfont pulseaudio pulseaudio-utils
  fonts-ipafont fonts-ipafont-gothic fonts-ipafont-mincho fontconfig
  fonts-dseg
  qt6-qpa-plugins libqt6svg6
  # run: Qt's own dialogs and buttons in Japanese (qtbase_ja.qm)
  qt6-translations-l10n
  # tests: virtual display and input, media fixtures
  xvfb xdotool x11-utils x11-apps imagemagick openbox wmctrl python3 sox
  python3-mutagen # tagged media files of every kind
  trayer # a notification-area host, for the minimise tests
  gdb # the stacks of a test program that hangs, written to its log
  # tests: a Wayland session (headless compositor, XWayland) and Qt's Wayland platform
  weston xwayland qt6-wayland
  # tests: desktop integration (file types, desktop folder, media controls on a private bus)
  xdg-utils shared-mime-info xdg-user-dirs dbus-daemon playerctl libglib2.0-bin
  # tests: another player's media controls to compare the answers with
  mpv mpv-mpris
  # tests: a local NTP server (started by the tests with -x, never touching the clock)
  chrony
  # tests and publishing of updates: a local update server, signing with scripts/publish-update.sh
  nginx-light openssl
  # tests of the installed files and the Debian package
  desktop-file-utils appstream lintian
  # benchmarks: the X video sink that bench/playback.sh measures the picture path against
  gstreamer1.0-x
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
