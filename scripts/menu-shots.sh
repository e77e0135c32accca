#!/usr/bin/env bash
# Screenshots of the menu's screens and boxes, as a player on a first launch reaches them (the level
# row also at its far end, walked by the arrow keys), at 1280x720, 2400x1080 and 1024x768, into
# OUT/<width>x<height>/<nn>-<state>.png.
#
# Usage: scripts/menu-shots.sh [--out DIR] [--binary PATH] [--sizes "WxH ..."] [STATE ...]
#   --out DIR      where the pictures go (default build/menu-shots)
#   --binary PATH  the game binary (default build/release/app/flipline, built when missing)
#   --sizes LIST   window sizes (default "1280x720 2400x1080 1024x768")
#   STATE          only these states (names below); the run stops after the last one asked for
# With DISPLAY set the windows open there (its screen must hold the largest size); without one the
# script runs itself under xvfb-run on a 2400x1080 screen. One run of the game per size walks the
# states in the order below, each from the one before (a fresh data folder: the first day's reward
# is waiting and the garage holds bike 1 with 100 coins).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build/menu-shots"
binary=""
sizes="1280x720 2400x1080 1024x768"
wanted=()
while [ $# -gt 0 ]; do
  case "$1" in
    --out) out="$2"; shift 2 ;;
    --binary) binary="$2"; shift 2 ;;
    --sizes) sizes="$2"; shift 2 ;;
    -h|--help) sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "menu-shots: unknown option $1 (see --help)" >&2; exit 2 ;;
    *) wanted+=("$1"); shift ;;
  esac
done

# Each state: its name, then the script lines that reach it from the state before. The picture is
# taken after the lines; "close" lines after the picture lead on to the next state.
states=(
  "daily|wait-scene 1|frames 20"
  "daily-claimed|tap Canvas/Overlays/DailyPanel/Box/Cards/Day1/Claim|frames 30"
  "garage|tap Canvas/Overlays/Reward/Box/Ok|frames 100"
  "level-row|tap Canvas/GaragePanel/RideButton|frames 30"
  "locked-tile|tap Canvas/LevelSelectionPanel/TileLabels/Label3|frames 10"
  "bike-locked|tap Canvas/Overlays/Message/Box/Ok|frames 5|tap Canvas/LevelSelectionPanel/levelPrev|frames 5|tap Canvas/Overlays/Message/Box/Ok|frames 5|tap Canvas/LevelSelectionPanel/levelPrev|frames 5|tap Canvas/LevelSelectionPanel/Back|frames 30|tap Canvas/GaragePanel/Next|frames 40"
  "not-enough-coins|tap Canvas/GaragePanel/Prices/Price1/Buy|frames 10"
  "coin-offer|tap Canvas/Overlays/Message/Box/Ok|frames 10|tap Canvas/TopBar/Coins/Add|frames 10"
  "gift-box|tap Canvas/Overlays/DealPanel/Box/Back|frames 10|tap Canvas/GaragePanel/Prev|wait 4"
  "gift-reward|tap Canvas/GaragePanel/Gift|wait 8"
  "main-menu|tap Canvas/Overlays/Reward/Box/Ok|frames 10|tap Canvas/GaragePanel/Back|frames 120"
  "settings|tap Canvas/MainMenuPanel/Buttons/Settings|frames 10"
  "reset-question|tap Canvas/Overlays/SettingPanel/Box/ResetProgress|frames 10"
  "rate-us|tap Canvas/Overlays/SettingPanel/ResetQuestion/Box/Cancel|frames 5|tap Canvas/Overlays/SettingPanel/Box/Back|frames 5|tap Canvas/MainMenuPanel/Buttons/RateUs|frames 10"
  "policy|tap Canvas/Overlays/RateUsPanel/Box/Later|frames 5|tap Canvas/MainMenuPanel/Buttons/Privacy|frames 10"
  "quit-question|tap Canvas/Overlays/PolicyPanel/Box/Close|frames 5|key tap Escape|frames 10"
  "level-row-end|key tap Escape|frames 5|tap Canvas/MainMenuPanel/Buttons/Play|frames 30|tap Canvas/GaragePanel/RideButton|frames 30|key tap Up|frames 3|key tap Up|frames 3|key tap Right|frames 3|key tap Right|frames 3|key tap Right|frames 3|key tap Right|frames 3|key tap Right|frames 3|key tap Right|frames 3|key tap Right|frames 3|key tap Right|frames 3|key tap Right|frames 3|key tap Right|frames 3|frames 90"
  "loading|tap Canvas/LevelSelectionPanel/Start|frames 2"
)

names=()
for s in "${states[@]}"; do names+=("${s%%|*}"); done
last=-1
if [ "${#wanted[@]}" -gt 0 ]; then
  for w in "${wanted[@]}"; do
    found=-1
    for i in "${!names[@]}"; do [ "${names[$i]}" = "$w" ] && found=$i; done
    if [ "$found" -lt 0 ]; then
      echo "menu-shots: no state named '$w' (states: ${names[*]})" >&2
      exit 2
    fi
    [ "$found" -gt "$last" ] && last=$found
  done
else
  last=$((${#states[@]} - 1))
fi
picked() { # name
  [ "${#wanted[@]}" -eq 0 ] && return 0
  local w
  for w in "${wanted[@]}"; do [ "$w" = "$1" ] && return 0; done
  return 1
}

if [ -z "$binary" ]; then
  binary="$root/build/release/app/flipline"
  if [ ! -x "$binary" ]; then
    cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$root/build/release" --target flipline
  fi
fi
[ -x "$binary" ] || { echo "menu-shots: no game binary at $binary" >&2; exit 2; }

if [ -z "${DISPLAY:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "menu-shots: no DISPLAY and xvfb-run is missing (apt-get install xvfb xauth)" >&2; exit 1; }
  args=(--out "$out" --binary "$binary" --sizes "$sizes" "${wanted[@]}")
  exec xvfb-run -a -s "-screen 0 2400x1080x24" bash "$0" "${args[@]}"
fi

for size in $sizes; do
  [[ "$size" =~ ^[0-9]+x[0-9]+$ ]] || { echo "menu-shots: a size is WIDTHxHEIGHT, not '$size'" >&2; exit 2; }
  width="${size%x*}"
  height="${size#*x}"
  dir="$out/$size"
  work="$(mktemp -d)"
  mkdir -p "$dir" "$work/data"
  # The window opens at the size kept in the data folder, as a player's does.
  printf '{"version": 1, "width": %s, "height": %s, "fullscreen": false}\n' "$width" "$height" >"$work/data/window.json"
  script="$work/shots.txt"
  : >"$script"
  for i in $(seq 0 "$last"); do
    IFS='|' read -r -a lines <<<"${states[$i]}"
    name="${lines[0]}"
    for line in "${lines[@]:1}"; do echo "$line" >>"$script"; done
    if picked "$name"; then
      printf 'screenshot %s/%02d-%s.png\n' "$dir" "$((i + 1))" "$name" >>"$script"
    fi
  done
  if ! "$binary" --data-dir "$work/data" --now 2027-01-05T10:00:00 --script "$script" >"$work/run.log" 2>&1; then
    echo "menu-shots: the run at $size failed; its last lines:" >&2
    tail -n 15 "$work/run.log" >&2
    rm -rf "$work"
    exit 1
  fi
  rm -rf "$work"
  echo "menu-shots: $size in $dir"
done
