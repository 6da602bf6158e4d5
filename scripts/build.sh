#!/usr/bin/env bash
# Configures and builds the game and its tests in build/ (parallel). Extra arguments go to cmake.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVT_WARNINGS_AS_ERRORS=$werror "$@" >/dev/null
cmake --build "$root/build" -j "$jobs"
