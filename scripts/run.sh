#!/usr/bin/env bash
# Quick start: installs what is missing, builds, and runs the game. Arguments go to the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
VT_TARGET=velotrax "$root/scripts/build.sh"
exec "$root/build/app/velotrax" "$@"
