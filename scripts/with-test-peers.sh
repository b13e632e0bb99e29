#!/usr/bin/env bash
# Runs a command beside private copies of the real peers the platform tests talk to: an X server
# (Xvfb) with a window manager and a compositor, a D-Bus session bus and a PulseAudio server with
# a null sink. Each gets its own display, socket and runtime folder, so nothing touches the user's
# desktop; everything is stopped when the command ends. Configuration and data go to a temporary
# home as well.
set -euo pipefail

runtime="$(mktemp -d "${TMPDIR:-/tmp}/brimvale-peers-XXXXXX")"
chmod 700 "$runtime"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$runtime"
}
trap cleanup EXIT INT TERM

export HOME="$runtime/home" XDG_RUNTIME_DIR="$runtime/run" XDG_CONFIG_HOME="$runtime/home/.config"
export XDG_DATA_HOME="$runtime/home/.local/share" XDG_CACHE_HOME="$runtime/home/.cache"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"
chmod 700 "$XDG_RUNTIME_DIR"

wait_for() { # wait_for SECONDS CHECK...: polls until the check passes
  local deadline=$((SECONDS + $1)); shift
  until "$@" >/dev/null 2>&1; do
    if ((SECONDS >= deadline)); then echo "with-test-peers: timed out waiting for: $*" >&2; return 1; fi
    sleep 0.1
  done
}

# X server on a display it picks itself (-displayfd), so that parallel runs never share one.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$runtime/display" >"$runtime/xvfb.log" 2>&1 &
pids+=($!)
# For a test of the session ending under the program.
export BRIMVALE_TEST_XVFB_PID=$!
wait_for 20 test -s "$runtime/display"
export DISPLAY=":$(head -n1 "$runtime/display")"
unset WAYLAND_DISPLAY
wait_for 20 xdpyinfo
openbox >"$runtime/openbox.log" 2>&1 &
pids+=($!)
xcompmgr >"$runtime/xcompmgr.log" 2>&1 &
pids+=($!)

# D-Bus session bus.
dbus-daemon --session --nofork --nopidfile --address="unix:path=$runtime/bus" >"$runtime/dbus.log" 2>&1 &
pids+=($!)
export DBUS_SESSION_BUS_ADDRESS="unix:path=$runtime/bus"
wait_for 20 test -S "$runtime/bus"

# PulseAudio with a null sink on its own socket.
export PULSE_SERVER="unix:$runtime/pulse"
pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n --log-target=stderr \
  --load="module-native-protocol-unix auth-anonymous=1 socket=$runtime/pulse" \
  --load="module-null-sink sink_name=brimvale_null" \
  --load="module-always-sink" >"$runtime/pulse.log" 2>&1 &
pids+=($!)
export BRIMVALE_TEST_PULSE_PID=$!
wait_for 20 pactl info

"$@"
