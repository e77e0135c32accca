#!/usr/bin/env bash
# Runs a libFuzzer target for a bounded time over its corpus in the repository, which it only reads:
# inputs it finds along the way go to a scratch folder that is removed afterwards. A crash, a hang
# (one input over 10 s) or an input that takes over 2 GB fails the run; the input is kept in
# ARTIFACTS for whoever looks into it (tools/fuzz/README.md says how to replay it).
#   run-fuzz.sh BINARY CORPUS SECONDS ARTIFACTS
set -euo pipefail
bin="$1" corpus="$2" seconds="$3" artifacts="$4"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$artifacts"
"$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=262144 -print_final_stats=1 \
  -artifact_prefix="$artifacts/" "$scratch" "$corpus"
