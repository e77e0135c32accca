#!/usr/bin/env bash
# Makes the prop pictures of content/levels/README.md (docs/props/<kind>.png) with the Release
# build's picture tool, in a window of a private Xvfb server when there is no display.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target flipline-prop-pictures
tool="$build/tools/props/flipline-prop-pictures"
if [ -n "${DISPLAY:-}" ]; then
  "$tool" "$root/docs/props"
else
  xvfb-run -a -s "-screen 0 1280x720x24" "$tool" "$root/docs/props"
fi
