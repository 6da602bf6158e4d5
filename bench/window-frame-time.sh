#!/usr/bin/env bash
# Frame time of the window game at 540 x 960 on a virtual 1080 x 1920 display, with the software
# rasteriser on two threads (LP_NUM_THREADS overrides). The goals are the same for every scene:
# median frame under 8 ms, 99th percentile under 16.7 ms.
# Usage: bench/window-frame-time.sh [build dir] [seconds] [scene]
#   no scene         the shell's ride ("Game")
#   highWayGameplay, cityGameplay, NightGameplay, UrbanGameplay
#                    that environment's ride
#   Splash           the ride kit's whole flow: splash, menus (a bike bought when the wallet pays),
#                    an environment, the crash and the end-of-run screen. A flow takes well under a
#                    minute, so from the end screen the autopilot taps its main menu button and goes
#                    round again until the seconds are up: a 120 s run is several rounds.
#   MainMenu         the ride kit's menus alone: the autopilot tours the panels (main menu, shop,
#                    bike selection, environments and back) and never rides
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
seconds=${2:-120}
scene=${3:-}
bench="$build/bench/window_bench"
[ -x "$bench" ] || { echo "window-frame-time: build the window_bench target first ($bench)" >&2; exit 1; }

fifo=$(mktemp -u) && mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1080x1920x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; rm -f "$fifo"' EXIT
read -r -t 10 number <"$fifo" || { echo "window-frame-time: Xvfb did not start" >&2; exit 1; }

DISPLAY=":$number" LP_NUM_THREADS=${LP_NUM_THREADS:-2} SDL_AUDIODRIVER=dummy XDG_DATA_HOME=$(mktemp -d) "$bench" "$seconds" ${scene:+"$scene"} 2>/dev/null
