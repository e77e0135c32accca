#!/usr/bin/env bash
# Sets everything up, builds the game in Release and starts it. Extra arguments go to the game.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DFLIPLINE_TESTS=OFF -DFLIPLINE_BENCH=OFF >/dev/null
cmake --build "$root/build/release" --target flipline
exec "$root/build/release/app/flipline" "$@"
