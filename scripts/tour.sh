#!/usr/bin/env bash
# A short scripted tour of a running Brimvale on a virtual display, driven from outside as a user
# would: a playing track (the compact strip), the pointer moved to the notch (the island opens),
# a tab change, the mirror, copies listed in the clipboard tab, a volume change (the pop-up). Screenshots go
# to the folder given (default build/tour). Runs inside scripts/with-test-peers.sh, which provides the display, bus and sound.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
brimvale="$1"
shots="${2:-$root/build/tour}"
mkdir -p "$shots"
work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

shoot() { import -window root "$shots/$1.png"; echo "tour: $shots/$1.png"; }

# A track to play: ten seconds of a tone with a title and an artist.
sox -n -r 8000 -c 1 --comment "TITLE=Morning Tide" --add-comment "ARTIST=The Harbour Lights" \
  --add-comment "ALBUM=Brimvale Tour" "$work/tone.flac" synth 30 sine 440
# The player offers a cover.jpg beside the track as its artwork.
convert -size 300x300 gradient:'#f5a623-#7b2ff7' -fill white -draw 'circle 150,150 150,60' "$work/cover.jpg"
mpv --no-config --script=/usr/lib/mpv-mpris/mpris.so --ao=null --vo=null --no-terminal --loop-file=inf \
  "$work/tone.flac" >/dev/null 2>&1 &
pids+=($!)

"$brimvale" &
pids+=($!)
sleep 4
shoot 1-compact-strip

# A pointer moves to the top centre the way a mouse does (relative XTEST motion, not a warp).
xdotool mousemove 960 400
sleep 0.3
for _ in $(seq 20); do xdotool mousemove_relative -- 0 -25; sleep 0.02; done
sleep 1
shoot 2-open-on-hover

# A click on the calendar tab, the second on the left.
xdotool mousemove_relative -- -170 20
sleep 0.2
xdotool click 1
sleep 1
shoot 3-calendar-tab

# The mirror tab beside it; with no camera here it says so after a click.
xdotool mousemove_relative -- 60 0
sleep 0.2
xdotool click 1
sleep 1
shoot 3a-mirror-tab
xdotool mousemove_relative -- 0 120
sleep 0.2
xdotool click 1
sleep 1
shoot 3b-mirror-clicked
xdotool mousemove_relative -- -60 -120

# Two texts copied in another program, then the clipboard tab, the rightmost.
printf 'Hello from the tour' | xclip -selection clipboard
sleep 1.2
printf 'First line of a longer note\nand its second line' | xclip -selection clipboard
sleep 1.2
xdotool mousemove_relative -- 353 0
sleep 0.2
xdotool click 1
sleep 1
shoot 4-clipboard-tab

# Leaving closes it after the collapse delay.
for _ in $(seq 10); do xdotool mousemove_relative -- 0 60; sleep 0.02; done
sleep 1
shoot 5-closed-after-leaving

pactl set-sink-volume @DEFAULT_SINK@ 35%
sleep 0.8
shoot 6-volume-pop-up
sleep 2
shoot 7-pop-up-closed-by-itself
