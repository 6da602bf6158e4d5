#!/usr/bin/env bash
# The page's costs in headless Chromium with SwiftShader's WebGL 2 at 540x960: the ride's frame
# times (median and p99 of the intervals between animation frames while an autoplay ride runs),
# the first frame's time from navigation, and the download size gzip'd (.wasm + .js + font +
# page). Usage: bench/web-frame-time.sh [WEB_DIR] [SECONDS]  (defaults build-web, 30).
# The window's figures for the same ride: bench/window-frame-time.sh build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
web=$(realpath -m "${1:-$root/build-web}")
seconds=${2:-30}
[ -f "$web/velotrax.js" ] || { echo "no web build in $web (scripts/build-web.sh $web)" >&2; exit 2; }
total=0
for f in index.html velotrax.js velotrax.wasm VL-PGothic-Regular.ttf; do
  [ -f "$web/$f" ] || continue
  size=$(gzip -9 -c "$web/$f" | wc -c)
  total=$((total + size))
  printf 'download %-24s %8.2f MB raw %8.2f MB gzip\n' "$f" "$(echo "$(stat -c %s "$web/$f") / 1048576" | bc -l)" \
    "$(echo "$size / 1048576" | bc -l)"
done
printf 'download total gzip %.2f MB (goal under 10 MB)\n' "$(echo "$total / 1048576" | bc -l)"
WEB="$web" SECONDS_TO_RUN="$seconds" python3 "$root/bench/web_frame_time.py"
