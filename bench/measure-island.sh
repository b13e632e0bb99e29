#!/usr/bin/env bash
# What the island costs on screen, Brimvale beside the floor program (bench_floor_island: the same
# kind of window, polling the pointer at 60 Hz, once more without polling, and once moving five
# bars once a refresh as a playing strip must, with --bars). All four run side
# by side through the same windows of time:
#   a) collapsed, nothing playing, pointer still
#   b) a paused track: the compact strip
#   c) the track playing
#   d) the island opened by moving the pointer up to the top centre, five times: per-frame render
#      times from the scene graph's own timing log
#   e) start-up, from exec until the panel's window is mapped, each program alone, several runs
# For each window: CPU (utime+stime from /proc/PID/stat, as % of one core), peak RSS (VmHWM),
# frames rendered (the scene graph's one "frame rendered" line per frame) and wake-ups (voluntary
# context switches summed over every thread), with a per-thread breakdown for Brimvale's windows.
#
# Runs inside scripts/with-test-peers.sh, on a machine with nothing else busy (no build meanwhile):
#   scripts/with-test-peers.sh bench/measure-island.sh [BUILD] [OUT]
# BUILD defaults to build/ (a RelWithDebInfo tree), OUT to BUILD/measure-island. The figures go to
# OUT/figures.md and standard output; logs and screenshots stay in OUT.
# MEASURE_SECONDS (default 60) sets the length of windows a–c, STARTUP_RUNS (default 7) the counted
# start-up runs. QT_QUICK_BACKEND, if set, is passed on to all three programs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
out="${2:-$build/measure-island}"
seconds="${MEASURE_SECONDS:-60}"
startupRuns="${STARTUP_RUNS:-7}"
brimvale="$build/src/brimvale"
floor="$build/bench/bench_floor_island"
mapTime="$build/bench/bench_map_time"
for program in "$brimvale" "$floor" "$mapTime"; do
  [[ -x "$program" ]] || { echo "measure-island: $program is missing; build first" >&2; exit 1; }
done
[[ -n "${DISPLAY:-}" && -n "${DBUS_SESSION_BUS_ADDRESS:-}" ]] ||
  { echo "measure-island: run me inside scripts/with-test-peers.sh" >&2; exit 1; }
rm -rf "$out"
mkdir -p "$out"
figures="$out/figures.md"
: >"$figures"
say() { printf '%s\n' "$*" | tee -a "$figures"; }
ticksPerSecond="$(getconf CLK_TCK)"

# One line per rendered frame, from whichever render loop Qt picks (basic, threaded or software),
# and the loop and renderer it picked once at start.
export QT_LOGGING_RULES="qt.scenegraph.time.renderloop=true;qt.scenegraph.general=true;qt.rhi.general=true"
frameLine="frame rendered in|Frame rendered with 'software' renderloop in"

names=(brimvale floor floor-nopoll floor-bars)
declare -A command=([brimvale]="$brimvale" [floor]="$floor" [floor-nopoll]="$floor --no-poll" [floor-bars]="$floor --bars")
declare -A pid
helpers=()
cleanup() {
  for name in "${names[@]}"; do
    if [[ -n "${pid[$name]:-}" ]]; then kill "${pid[$name]}" 2>/dev/null || true; fi
  done
  for p in "${helpers[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT

# --- readings of one process -------------------------------------------------------------------
cpuTicks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; } # utime + stime, all threads
peakRssKb() { awk '/^VmHWM/ {print $2}' "/proc/$1/status"; }
frames() { grep -cE "$frameLine" "$out/$1.log" || true; }
# Wake-ups over a window: each thread's voluntary switches then, less those it had at the start
# (none for a thread started meanwhile). A thread that ended meanwhile takes its count with it, so
# the totals are not the difference of two sums: Qt's pool threads end after 30 s of rest.
wakeupsBetween() {
  awk -F'\t' 'NR == FNR {before[$1] = $2; next} {s += $2 - before[$1]} END {print s + 0}' "$1" "$2"
}
threads() { # tid, voluntary switches, name; one thread a line
  local task
  for task in /proc/"$1"/task/*; do
    printf '%s\t%s\t%s\n' "${task##*/}" "$(awk '/^voluntary_ctxt_switches/ {print $2}' "$task/status" 2>/dev/null)" \
      "$(cat "$task/comm" 2>/dev/null)"
  done
}
now() { date +%s.%N; }

declare -A ticks0 frames0
startWindow() {
  local name
  for name in "${names[@]}"; do
    ticks0[$name]="$(cpuTicks "${pid[$name]}")"
    frames0[$name]="$(frames "$name")"
    threads "${pid[$name]}" >"$out/threads-$1-$name.before"
  done
  windowStart="$(now)"
}
# Ends the window started last and prints one table row per program.
endWindow() {
  local scenario="$1" name elapsed
  elapsed="$(awk -v a="$windowStart" -v b="$(now)" 'BEGIN {print b - a}')"
  for name in "${names[@]}"; do
    local p="${pid[$name]}"
    local dticks=$(($(cpuTicks "$p") - ticks0[$name]))
    local dframes=$(($(frames "$name") - frames0[$name]))
    threads "$p" >"$out/threads-$scenario-$name.after"
    local dwakes
    dwakes="$(wakeupsBetween "$out/threads-$scenario-$name.before" "$out/threads-$scenario-$name.after")"
    awk -v s="$scenario" -v n="$name" -v t="$dticks" -v hz="$ticksPerSecond" -v e="$elapsed" -v w="$dwakes" \
      -v f="$dframes" -v rss="$(peakRssKb "$p")" 'BEGIN {
        printf "| %s | %s | %.0f | %.2f | %.1f | %d | %.1f | %.2f |\n", s, n, e, 100 * t / hz / e, rss / 1024, f, f / e, w / e }' |
      tee -a "$figures"
  done
}
tableHead() {
  say ""
  say "| scenario | program | seconds | CPU % of a core | peak RSS MB | frames | frames/s | wake-ups/s |"
  say "|---|---|---|---|---|---|---|---|"
}
# Per-thread voluntary context switches over a window, busiest first.
threadBreakdown() {
  local scenario="$1" name="$2"
  say ""
  say "Wake-ups per thread of $name over ($scenario):"
  say ""
  say "| thread | tid | wake-ups/s |"
  say "|---|---|---|"
  awk -F'\t' -v e="$3" 'NR == FNR {before[$1] = $2; next}
    {d = $2 - before[$1]; printf "| %s | %s | %.2f |\n", $3, $1, d / e}' \
    "$out/threads-$scenario-$name.before" "$out/threads-$scenario-$name.after" | sort -t'|' -k4 -gr | tee -a "$figures"
}
windowSeconds() { awk -v a="$windowStart" -v b="$(now)" 'BEGIN {print b - a}'; }

# Render times (ms, as the scene graph logs them: whole milliseconds) of brimvale's frames
# between two line numbers of its log.
frameTimes() {
  sed -n "$(($1 + 1)),$2p" "$out/brimvale.log" | { grep -E "$frameLine" || true; } | sed -E 's/.* in ([0-9]+) ?ms.*/\1/'
}
distribution() { # label, then render times on standard input
  sort -n | awk -v label="$1" '{v[NR] = $1} END {
    if (NR == 0) { printf "| %s | 0 | | | | |\n", label; exit }
    over = 0; for (i = 1; i <= NR; i++) if (v[i] > 16.7) over++
    p90 = v[int(0.9 * NR + 0.999999) > NR ? NR : int(0.9 * NR + 0.999999)]
    printf "| %s | %d | %s | %s | %s | %d |\n", label, NR, v[int((NR + 1) / 2)], p90, v[NR], over }' | tee -a "$figures"
}

# --- the peers' side: a track, the pointer --------------------------------------------------------
sox -n -r 8000 -c 1 --comment "TITLE=Floor Measure" --add-comment "ARTIST=The Harbour Lights" \
  "$out/tone.flac" synth 30 sine 440
shoot() { import -window root "$out/$1.png" 2>/dev/null || true; }

# --- a, b, c: side by side ---------------------------------------------------------------------------
xdotool mousemove 960 600
for name in "${names[@]}"; do
  # shellcheck disable=SC2086 # the floor's command carries its flag
  ${command[$name]} 2>"$out/$name.log" &
  pid[$name]=$!
done
sleep 8 # start-up, the first player and volume readings, the first frames
for name in "${names[@]}"; do
  kill -0 "${pid[$name]}" 2>/dev/null || { echo "measure-island: $name ended early; see $out/$name.log" >&2; exit 1; }
done

say "# The island on screen: Brimvale and the floor"
say ""
say "Display $DISPLAY (Xvfb 1920x1080, openbox, xcompmgr); windows of ${seconds} s; QT_QUICK_BACKEND=${QT_QUICK_BACKEND:-(unset)}."
say "Render loop and renderer, as each program's scene graph reported them at start:"
say ""
for name in "${names[@]}"; do
  log="$out/$name.log"
  backend="$(grep -m1 -oE 'Using QRhi with backend [A-Za-z0-9]+|Loading backend [a-z]+' "$log" || true)"
  loop="$(grep -m1 -oE '(basic|threaded|software threaded) render loop' "$log" || true)"
  if [[ -z "$loop" ]] && grep -q "Frame rendered with 'software' renderloop" "$log"; then
    loop="software render loop (on the GUI thread)"
  fi
  renderer="$(sed -n 's/.*OpenGL VENDOR: //p' "$log" | head -1)"
  say "- $name: ${backend:-backend not logged}; ${loop:-render loop not logged}${renderer:+; OpenGL vendor $renderer}"
done
say ""
say "Window of each program (WM_NAME, WM_CLASS, _NET_WM_WINDOW_TYPE):"
say ""
for name in "${names[@]}"; do
  for window in $(xdotool search --onlyvisible --pid "${pid[$name]}" 2>/dev/null); do
    say "- $name: $(xprop -id "$window" WM_NAME WM_CLASS _NET_WM_WINDOW_TYPE | tr '\n' ' ')"
  done
done

tableHead
shoot a-idle
startWindow a
sleep "$seconds"
aSeconds="$(windowSeconds)"
endWindow a

mpv --no-config --script=/usr/lib/mpv-mpris/mpris.so --ao=null --vo=null --no-terminal --loop-file=inf --pause \
  "$out/tone.flac" >/dev/null 2>&1 &
helpers+=($!)
sleep 8 # the player poll sees it; the strip grows in
shoot b-paused
startWindow b
sleep "$seconds"
bSeconds="$(windowSeconds)"
endWindow b

playerctl --player=mpv play
sleep 5
shoot c-playing
startWindow c
sleep "$seconds"
cSeconds="$(windowSeconds)"
endWindow c

threadBreakdown a brimvale "$aSeconds"
threadBreakdown b brimvale "$bSeconds"
threadBreakdown c brimvale "$cSeconds"
threadBreakdown a floor "$aSeconds"
threadBreakdown a floor-nopoll "$aSeconds"

# --- d: opening, the way a mouse does it (relative XTEST motion, not a warp) ------------------------
# The first opening builds the open island's views and, with OpenGL, compiles its shaders; the
# later ones show what a user sees every time after, so the two are given apart.
say ""
say "Opening and closing the island five times, track playing: brimvale's per-frame render times"
say "(ms, whole milliseconds as the scene graph logs them)"
say ""
say "| phase | frames | median | p90 | max | over 16.7 ms |"
say "|---|---|---|---|---|---|"
for cycle in 1 2 3 4 5; do
  xdotool mousemove 960 400
  sleep 1
  mark="$(wc -l <"$out/brimvale.log")"
  for _ in $(seq 20); do xdotool mousemove_relative -- 0 -25; sleep 0.02; done
  sleep 1.5
  opened="$(wc -l <"$out/brimvale.log")"
  ((cycle == 1)) && shoot d-open
  frameTimes "$mark" "$opened" >"$out/open-$cycle.txt"
  for _ in $(seq 10); do xdotool mousemove_relative -- 0 60; sleep 0.02; done
  sleep 1.5
  frameTimes "$opened" "$(wc -l <"$out/brimvale.log")" >"$out/close-$cycle.txt"
done
distribution "first opening" <"$out/open-1.txt"
cat "$out"/open-[2-5].txt | distribution "openings 2–5"
distribution "first closing" <"$out/close-1.txt"
cat "$out"/close-[2-5].txt | distribution "closings 2–5"

for name in "${names[@]}"; do kill "${pid[$name]}"; done
for name in "${names[@]}"; do wait "${pid[$name]}" || true; unset "pid[$name]"; done
for p in "${helpers[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
helpers=()
names=()

# --- e: start-up, each alone, nothing playing ---------------------------------------------------------
say ""
say "Start-up, exec until the window is mapped (ms), one warm-up and $startupRuns counted runs each:"
say ""
say "| program | median | min | max |"
say "|---|---|---|---|"
for name in brimvale floor floor-nopoll; do
  # shellcheck disable=SC2086
  "$mapTime" ${command[$name]} >/dev/null
  for _ in $(seq "$startupRuns"); do
    sleep 0.5
    # shellcheck disable=SC2086
    "$mapTime" ${command[$name]}
  done | sort -n | awk -v n="$name" '{v[NR] = $1} END {printf "| %s | %s | %s | %s |\n", n, v[int((NR + 1) / 2)], v[1], v[NR]}' |
    tee -a "$figures"
done
say ""
say "Logs and screenshots: $out"
