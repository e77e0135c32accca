#!/usr/bin/env bash
# Pictures of each level for docs/levels: its start and its hardest stretch, 1280 x 720, taken by
# replaying the level's recorded ride on bike 0 (content/rides/levelN-bike0.rec) under Xvfb and writing the frame
# the ride reaches at that moment. Usage: scripts/level-shots.sh [LEVEL ...] (default: every level
# in the table below). Needs xvfb-run; builds the Release binary when it is missing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/release"
out="$root/docs/levels"
# level:x — where the hardest stretch is (metres of world x, a few metres before it so that the
# riding camera shows what is coming): the swells, the table-top, then each level's first tunnel
# mouth behind a pit. The picture is the frame at which bike 0's ride gets there.
hardest=(
  1:100 2:62 3:234 4:273 5:349 6:300 7:371 8:477 9:263 10:129
  11:279 12:193 13:111 14:181 15:121 16:131 17:216 18:191 19:356 20:381
)
if ! command -v xvfb-run >/dev/null; then
  echo "level-shots: xvfb-run is missing (apt-get install xvfb xauth)" >&2
  exit 1
fi
if [ ! -x "$build/app/flipline" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" --target flipline
fi
if [ ! -x "$build/tools/ridebot/flipline-ridebot" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" --target flipline-ridebot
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
  x="${entry#*:}"
  if [ "${#wanted[@]}" -gt 0 ] && [[ ! " ${wanted[*]} " =~ " $level " ]]; then continue; fi
  ride="$root/content/rides/level$level-bike0.rec"
  [ -f "$ride" ] || { echo "level-shots: no ride for level $level, skipped" >&2; continue; }
  # The ride's input starts after 18 settling frames; the start picture is a second in.
  shoot "$ride" 78 "$out/level$level-start.png"
  frame="$("$build/tools/ridebot/flipline-ridebot" --frame-at "$x" "$ride")" ||
    { echo "level-shots: bike 0's ride of level $level never gets to x = $x m" >&2; exit 1; }
  shoot "$ride" "$frame" "$out/level$level-hardest.png"
  echo "level $level: $out/level$level-start.png $out/level$level-hardest.png"
done
