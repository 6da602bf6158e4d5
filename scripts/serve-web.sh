#!/usr/bin/env bash
# Serves the web build for playing it locally: scripts/serve-web.sh [BUILD_DIR] [PORT]
# (defaults build-web and 8000), on 127.0.0.1 only. Open http://127.0.0.1:PORT/ in a browser.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(realpath -m "${1:-$root/build-web}")
port=${2:-8000}
if [ ! -f "$dir/velotrax.js" ] || [ ! -f "$dir/index.html" ]; then
  echo "serve-web: no web build in $dir; make it with scripts/build-web.sh $dir" >&2
  exit 2
fi
echo "serve-web: http://127.0.0.1:$port/ (Ctrl+C stops it)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$dir"
