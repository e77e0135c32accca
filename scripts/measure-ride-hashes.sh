#!/usr/bin/env bash
# Replays every recorded ride in content/rides with the Release build and writes what each one
# ends in to content/rides/release-hashes.txt: the state hash, the finish time and the flips. The
# test suite (a sanitizer build) checks that it reaches the very same. Run this when a change to
# the game moves a ride on purpose (scripts/record-rides.sh makes the rides again and runs this).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target flipline flipline-ridebot
rides="$root/content/rides"
out="$rides/release-hashes.txt"
{
  echo "# What each recorded ride ends in when the Release build replays it headless:"
  echo "# ride, state hash, finish time (s), front flips, back flips."
  echo "# Written by scripts/measure-ride-hashes.sh; the sanitizer build's tests must reach the same."
  "$build/tools/ridebot/flipline-ridebot" --measure "$rides"/*.rec
} >"$out.partial" || {
  echo "measure-ride-hashes: a ride did not replay to its finish (named above); $out is unchanged" >&2
  rm -f "$out.partial"
  exit 1
}
mv "$out.partial" "$out"
cat "$out"
