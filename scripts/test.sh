#!/usr/bin/env bash
# Sets everything up, builds the tests with AddressSanitizer and UBSan, and runs them all.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
build="$root/build/test"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFLIPLINE_SANITIZE=ON \
  -DFLIPLINE_BENCH=OFF >/dev/null
cmake --build "$build"
jobs="$(nproc)"
cd "$build"
ctest --output-on-failure -j "$jobs" "$@"
