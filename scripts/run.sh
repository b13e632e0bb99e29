#!/usr/bin/env bash
# Installs what is missing, builds Brimvale and runs it. Without a display it runs on a virtual
# one (Xvfb) for a short tour and saves screenshots in build/tour/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BRIMVALE_BUILD_DIR:-$root/build}"

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIMVALE_BUILD_BENCHMARKS=OFF
cmake --build "$build" --parallel "$(nproc)" --target brimvale

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  # No screen to show it on: a short tour on a virtual display, with screenshots in build/tour/.
  exec "$root/scripts/with-test-peers.sh" "$root/scripts/tour.sh" "$build/src/brimvale" "$build/tour"
fi
exec "$build/src/brimvale" "$@"
