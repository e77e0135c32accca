#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them with repetitions; medians are what we quote.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
build="$root/build/bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFLIPLINE_TESTS=OFF >/dev/null
cmake --build "$build"
for b in "$build"/bench/*/*_bench; do
  [ -x "$b" ] || continue
  "$b" --benchmark_repetitions=9 --benchmark_report_aggregates_only=true "$@"
done
