#!/usr/bin/env bash
# Makes the recorded rides in content/rides again with the ride bot, measures what each one ends in
# (scripts/measure-ride-hashes.sh), sets each level's 3-star time from its rides by the rule in
# content/levels/README.md and runs the level checker. Run it after a change that moves rides on
# purpose (physics, bike tuning, level geometry, props on the track), and commit what changed.
#   bash scripts/record-rides.sh                     every level with every bike
#   bash scripts/record-rides.sh --level 3           level 3 with every bike
#   bash scripts/record-rides.sh --level 3 --bike 2  one ride
#   bash scripts/record-rides.sh --level 14 --level 16   levels 14 and 16 (--level and --bike repeat)
# Each ride is one job (flipline-ridebot, at most 40 core-minutes); JOBS=N runs N at once
# (default: one per core). The same jobs spread over machines with GNU parallel or xargs:
#   build/release/tools/ridebot/flipline-ridebot --level L --bike B --out content/rides/levelL-bikeB.rec
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
levels=() bikes=()
while (($#)); do
  case "$1" in
    --level) levels+=("${2:?--level needs a number}"); shift 2 ;;
    --bike) bikes+=("${2:?--bike needs a number}"); shift 2 ;;
    *) echo "record-rides: unknown argument '$1' (use --level N, --bike B)" >&2; exit 2 ;;
  esac
done
bash "$root/scripts/setup.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target flipline flipline-ridebot flipline-levelcheck
if [ ${#levels[@]} -eq 0 ]; then
  for ((n = 1; n < 1000; ++n)); do [ -f "$root/content/levels/Level$n.json" ] || break; levels+=("$n"); done
fi
if [ ${#bikes[@]} -eq 0 ]; then
  for ((n = 0; n < 1000; ++n)); do [ -f "$root/content/bikes/Bike$n.json" ] || break; bikes+=("$n"); done
fi
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
for l in "${levels[@]}"; do for b in "${bikes[@]}"; do echo "$l $b"; done; done |
  xargs -P "${JOBS:-$(nproc)}" -n 2 sh -c '
    if "$0" --level "$3" --bike "$4" --out "$1/level$3-bike$4.rec" --quiet >"$2/$3-$4.log" 2>&1; then
      cat "$2/$3-$4.log"
    else
      cat "$2/$3-$4.log"; touch "$2/$3-$4.failed"
    fi' "$build/tools/ridebot/flipline-ridebot" "$root/content/rides" "$logs"
failed=$(find "$logs" -name '*.failed' | wc -l)
bash "$root/scripts/measure-ride-hashes.sh"
"$build/tools/levelcheck/flipline-levelcheck" --set-star-times | grep "target_time_for_3_stars" || true
# A ride ends on the result panel, whose stars and texts follow the 3-star time: the times just set
# move the hashes of the rides they change, so measure once more with them in place.
bash "$root/scripts/measure-ride-hashes.sh" >/dev/null
checked=0
"$build/tools/levelcheck/flipline-levelcheck" || checked=$?
if [ "$failed" -gt 0 ]; then
  echo "record-rides: $failed ride(s) found no way to the finish (see above); their old recordings are unchanged" >&2
  exit 1
fi
if [ "$checked" -ne 0 ]; then
  echo "record-rides: the level checker found faults (above)" >&2
  exit 1
fi
