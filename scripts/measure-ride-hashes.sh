#!/usr/bin/env bash
# Replays every recorded ride in content/rides with the Release build and writes the state hash
# each one ends in to content/rides/release-hashes.txt. The test suite (a sanitizer build) checks
# that it reaches the very same hashes. Run this when a change to the game moves a ride on purpose.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target flipline
rides="$root/content/rides"
out="$rides/release-hashes.txt"
{
  echo "# The state hash each recorded ride ends in when the Release build replays it headless."
  echo "# Written by scripts/measure-ride-hashes.sh; the sanitizer build's tests must reach the same."
  for ride in "$rides"/*.rec; do
    hash="$("$build/app/flipline" --headless --replay "$ride" --print-hash 2>/dev/null | sed -n 's/^state hash //p')"
    if [ -z "$hash" ]; then
      echo "measure-ride-hashes: $ride did not replay (run it by hand to see why)" >&2
      exit 1
    fi
    echo "$(basename "$ride") $hash"
  done
} >"$out.partial"
mv "$out.partial" "$out"
cat "$out"
