#!/usr/bin/env bash
# Installs what is missing, builds Brimvale with its tests (sanitizers on, warnings as errors)
# and runs every test through CTest with the real peers started by with-test-peers.sh. Then builds
# the tests that exercise our threads again with ThreadSanitizer and runs them under it.
# Extra arguments go to the first ctest (for example: -L unit, -R Clipboard).
# BRIMVALE_SKIP_TSAN=1 leaves the ThreadSanitizer run out, for quick local runs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BRIMVALE_TEST_BUILD_DIR:-$root/build-test}"
tsan_build="${BRIMVALE_TSAN_BUILD_DIR:-$root/build-tsan}"

"$root/scripts/install-deps.sh"
# The sanitizer builds are made for finding faults, not for speed: -O1 and line tables only halve
# their compile time against -O2 -g, and the sanitizers' reports still name every file and line.
sanitizer_build_flags=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
  -DBRIMVALE_WERROR=ON)
cmake -S "$root" -B "$build" "${sanitizer_build_flags[@]}" -DBRIMVALE_SANITIZE=ON -DBRIMVALE_BUILD_BENCHMARKS=ON
cmake --build "$build" --parallel "$(nproc)"
# Leaks inside libraries we do not build are not ours to find; tests/lsan.supp says which.
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp"
# The soak (label soak) runs for ten minutes and only on request: see the README.
"$root/scripts/with-test-peers.sh" ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" -LE 'e2e|soak' "$@"
# The end-to-end tests watch a whole desktop in real time; on a busy two-core machine one of them
# now and then misses a moment it waits for. A failed one runs once more; failing twice fails. A
# crash, an abort or a sanitizer's report of the program is no such moment: the tests record each
# one (tests/e2e/desktop.py, report_crash), and any fails the run even when the rerun passed.
export BRIMVALE_CRASH_DIR="$(mktemp -d "${TMPDIR:-/tmp}/brimvale-crashes-XXXXXX")"
"$root/scripts/with-test-peers.sh" ctest --test-dir "$build" --output-on-failure -L e2e --repeat until-pass:2 "$@"
if compgen -G "$BRIMVALE_CRASH_DIR/crash-*" >/dev/null; then
  echo "brimvale crashed during the end-to-end tests:" >&2
  cat "$BRIMVALE_CRASH_DIR"/crash-* >&2
  exit 1
fi
rm -rf "$BRIMVALE_CRASH_DIR"
unset BRIMVALE_CRASH_DIR

if [[ "${BRIMVALE_SKIP_TSAN:-0}" == 1 ]]; then
  exit 0
fi

# ThreadSanitizer cannot share a process with AddressSanitizer, so it gets a build of its own.
cmake -S "$root" -B "$tsan_build" "${sanitizer_build_flags[@]}" -DBRIMVALE_SANITIZE_THREAD=ON \
  -DBRIMVALE_BUILD_BENCHMARKS=OFF
cmake --build "$tsan_build" --parallel "$(nproc)" --target threaded_tests
# A report ends the test that made it, which then fails. The suppressions cover only libraries that
# are not built with the sanitizer; tests/tsan.supp says why each one is there.
export TSAN_OPTIONS="suppressions=$root/tests/tsan.supp halt_on_error=1 second_deadlock_stack=1"
# Qt Quick's threaded render loop hands our items to its render thread under Qt's own locks, which
# the sanitizer cannot see; the basic loop renders on the main thread instead.
export QSG_RENDER_LOOP=basic
# Only the tests of our threads: the platform layer's and the serial queue's. The core's other logic
# runs on one thread, and the ui and e2e tests exercise Qt Quick and the real binary from outside,
# where nearly every thread is Qt's own.
"$root/scripts/with-test-peers.sh" ctest --test-dir "$tsan_build" -L 'platform|threads' --output-on-failure \
  --parallel "$(nproc)"
