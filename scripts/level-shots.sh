#!/usr/bin/env bash
# Pictures of each level for docs/levels: its start and its hardest stretch, 1280 x 720, taken by
# replaying the level's recorded ride on bike 0 (content/rides/levelN-bike0.rec) under Xvfb and writing the frame
# the ride reaches at that moment. Usage: scripts/level-shots.sh [LEVEL ...] (default: every level
# in the table below). Needs xvfb-run; builds the Release binary when it is missing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/release"
out="$root/docs/levels"
# level: seconds into the ride where its hardest stretch is on screen
hardest=(
  1:8.5 2:5.6 3:14.9 4:19.7 5:12.3 6:20.6 7:18.7 8:25.9 9:0 10:0
  11:0 12:0 13:0 14:0 15:0 16:0 17:0 18:0 19:0 20:0
)
if ! command -v xvfb-run >/dev/null; then
  echo "level-shots: xvfb-run is missing (apt-get install xvfb xauth)" >&2
  exit 1
fi
if [ ! -x "$build/app/flipline" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" --target flipline
fi
mkdir -p "$out"
wanted=("$@")
shoot() { # ride, frames, picture
  # XVFB_NUM picks the X server number, so that several runs of this script can go side by side.
  local server=(-a)
  [ -n "${XVFB_NUM:-}" ] && server=(-n "$XVFB_NUM")
  xvfb-run "${server[@]}" -s "-screen 0 1280x720x24" "$build/app/flipline" --replay "$1" --frames "$2" --screenshot "$3" \
    >/dev/null 2>&1 || { echo "level-shots: $3 was not written (replay $1 by hand to see why)" >&2; exit 1; }
}
for entry in "${hardest[@]}"; do
  level="${entry%%:*}"
  seconds="${entry#*:}"
  if [ "${#wanted[@]}" -gt 0 ] && [[ ! " ${wanted[*]} " =~ " $level " ]]; then continue; fi
  ride="$root/content/rides/level$level-bike0.rec"
  [ -f "$ride" ] || { echo "level-shots: no ride for level $level, skipped" >&2; continue; }
  # The ride's input starts after 18 settling frames; the start picture is a second in.
  shoot "$ride" 78 "$out/level$level-start.png"
  shoot "$ride" "$(awk -v s="$seconds" 'BEGIN { printf "%d", 18 + s * 60 }')" "$out/level$level-hardest.png"
  echo "level $level: $out/level$level-start.png $out/level$level-hardest.png"
done
