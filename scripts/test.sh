#!/usr/bin/env bash
# Installs what is missing, builds Brimvale with its tests (sanitizers on, warnings as errors)
# and runs every test through CTest with the real peers started by with-test-peers.sh.
# Extra arguments go to ctest (for example: -L unit, -R Settings).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BRIMVALE_TEST_BUILD_DIR:-$root/build-test}"

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBRIMVALE_SANITIZE=ON -DBRIMVALE_WERROR=ON -DBRIMVALE_BUILD_BENCHMARKS=ON
cmake --build "$build" --parallel "$(nproc)"
# Leaks inside libraries we do not build are not ours to find; tests/lsan.supp says which.
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp"
"$root/scripts/with-test-peers.sh" ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" "$@"
