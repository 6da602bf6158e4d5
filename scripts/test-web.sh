#!/usr/bin/env bash
# The web build's tests: builds the page once into build-web (reused, with its libraries, by the
# next run), installs Chromium when missing, and runs the tests labelled "web" against the
# native game in build/ (made by scripts/build.sh when it is not there).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
web=${VT_WEB_DIR:-$root/build-web}
if ! command -v chromium >/dev/null 2>&1; then
  sudo=(); [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y chromium >/dev/null
fi
# CI builds the page at -O1 and in batches (see build-web.sh); a build folder made otherwise is
# kept as it is.
if [ "${CI:-}" = "true" ]; then VT_WEB_OPT=${VT_WEB_OPT:--O1} VT_WEB_BATCHED=${VT_WEB_BATCHED:-ON} "$root/scripts/build-web.sh" "$web"
else "$root/scripts/build-web.sh" "$web"; fi
[ -x "$root/build/app/velotrax" ] || VT_TARGET=velotrax "$root/scripts/build.sh"
cmake -S "$root" -B "$root/build" -DVT_WEB_DIR="$web" >/dev/null
cd "$root/build"
ctest --output-on-failure -L web
