#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Brimvale needs.
# Idempotent: asks apt only for what is missing. Runs apt-get as root, through sudo otherwise.
set -euo pipefail

packages=(
  # build
  cmake g++ ninja-build pkg-config
  # core libraries
  nlohmann-json3-dev libicu-dev
  # Qt 6 and the QML modules the views use
  qt6-base-dev qt6-declarative-dev qt6-declarative-dev-tools qt6-multimedia-dev qt6-tools-dev qt6-tools-dev-tools
  qt6-l10n-tools qt6-svg-dev
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-window
  qml6-module-qtquick-layouts qml6-module-qtmultimedia qml6-module-qtqml-workerscript
  qml6-module-qtqml qml6-module-qtqml-models
  qml6-module-qtquick-templates qml6-module-qtquick-dialogs qml6-module-qtquick-shapes
  # Qt Multimedia's GStreamer backend: the capture pipeline (base) and the V4L2 cameras (good)
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  # platform backends; on Wayland, Qt's platform plugin, its native interface (private headers)
  # and the protocol generator
  libpulse-dev libxcb-xinput-dev libxcb-shape0-dev libxcb1-dev libx11-dev
  qt6-wayland qt6-base-private-dev libwayland-dev wayland-protocols
  # tests, benchmarks, fuzzing
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
  # the benchmarks' slow camera, a GStreamer plug-in, and their count of a frame's instructions
  libgstreamer1.0-dev valgrind
  # real peers for the platform and end-to-end tests
  xvfb xauth openbox xcompmgr dbus dbus-x11 pulseaudio pulseaudio-utils mpv mpv-mpris
  playerctl xclip xdotool x11-utils x11-xserver-utils sox imagemagick
  # a real Wayland compositor with the layer shell, run headless, its screenshots, keys typed
  # into it, and the keymap of the tests' virtual keyboard
  sway grim wtype libxkbcommon-dev
  # GNOME's and KDE Plasma's compositors, run windowed inside Xvfb, and Wayland's clipboard tools
  mutter kwin-wayland wl-clipboard
  # gio, which starts the desktop's privacy settings page
  libglib2.0-bin
  # the end-to-end tests: a Python driver that finds controls over the accessibility bus
  python3 python3-gi gir1.2-atspi-2.0 at-spi2-core
  # the package test: CPack lists the Debian package's library dependencies with dpkg-shlibdeps
  # (dpkg-dev), desktop-file-validate checks its menu entry and appstreamcli its software centre
  # listing
  dpkg-dev desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
  # dpkg-query prints "install ok installed" only for a fully installed package.
  if [[ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != "install ok installed" ]]; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing: ${missing[*]}"
as_root=()
if ((EUID != 0)); then as_root=(sudo); fi
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
