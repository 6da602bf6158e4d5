#!/usr/bin/env bash
# Frame time and peak memory of the window game on a virtual display big enough for the window,
# with the software rasteriser on two threads (LP_NUM_THREADS overrides). Each scene runs in its
# own process, so each peak memory is that scene's alone; a table of all of them ends the output.
# Goals: median <= 10 ms and p99 <= 16.7 ms at 1080 x 1920, no frame over 33 ms after the first,
# peak memory <= 130 MiB at 1080 x 1920 and <= 110 MiB at 540 x 960.
#
# WORLD_RESOLUTION=N (0 for full) sets the world's largest height as --world-resolution does.
# PASS_TIMES=1 adds each pass's time (the drawer waits for the driver after each, so the frame
# figures of such a run are slower than the game's) and the pixels it shaded, scene by scene.
# Usage: bench/window-frame-time.sh [build dir] [seconds per scene] [scenes] [WxH]
#   scenes           one scene, or several separated by commas, or "all" (every one below)
#     Game (or none) the shell's ride
#     highWayGameplay, cityGameplay, NightGameplay, UrbanGameplay
#                    that environment's ride
#     Splash         the ride kit's whole flow: splash, menus (a bike bought when the wallet pays),
#                    an environment, the crash and the end-of-run screen. A flow takes well under a
#                    minute, so from the end screen the autopilot taps its main menu button and goes
#                    round again until the seconds are up: a 120 s run is several rounds.
#     MainMenu       the ride kit's menus alone: the autopilot tours the panels (main menu, shop,
#                    bike selection, environments and back) and never rides
#   WxH              the window's size (WINDOW_SIZE in the environment does the same); by default
#                    540x960. The virtual display is 1080 x 1920, or the window's size if larger.
# Example: bench/window-frame-time.sh build 60 all 1080x1920
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
seconds=${2:-120}
scenes=${3:-Game}
size=${4:-${WINDOW_SIZE:-540x960}}
bench="$build/bench/window_bench"
[ -x "$bench" ] || { echo "window-frame-time: build the window_bench target first ($bench)" >&2; exit 1; }
[[ $size =~ ^([0-9]+)x([0-9]+)$ ]] || { echo "window-frame-time: window size '$size' is not WxH" >&2; exit 2; }
width=${BASH_REMATCH[1]} height=${BASH_REMATCH[2]}
screen="$(( width > 1080 ? width : 1080 ))x$(( height > 1920 ? height : 1920 ))"
[ "$scenes" = all ] && scenes=Game,highWayGameplay,cityGameplay,NightGameplay,UrbanGameplay,Splash,MainMenu

fifo=$(mktemp -u) && mkfifo "$fifo"
data=$(mktemp -d)
# -noreset: each scene is a new client; a reset between them would refuse the next one.
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; rm -rf "$fifo" "$data"' EXIT
read -r -t 10 number <"$fifo" || { echo "window-frame-time: Xvfb did not start" >&2; exit 1; }

field() { sed -n "s/^$1 *//p" "$2" | head -1; }
summary=$'scene\tmedian\tp99\t>33ms\tslowest after first\tpeak\n'
status=0
IFS=, read -r -a list <<<"$scenes"
for scene in "${list[@]}"; do
  out="$data/$scene.txt"
  echo "== $scene, $seconds s, window $size"
  if DISPLAY=":$number" LP_NUM_THREADS=${LP_NUM_THREADS:-2} SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$data" \
       "$bench" "$seconds" "$scene" "$size" >"$out" 2>"$data/stderr"; then
    grep -v '^{' "$out"
    slowest=$(field 'slowest after it' "$out" | sed 's/ (.*//')
    summary+="$scene	$(field 'median frame' "$out" | cut -d' ' -f1)	$(field 'p99 frame' "$out" | cut -d' ' -f1)	$(field 'frames > 33 ms' "$out" | cut -d' ' -f1)	$slowest	$(field 'peak resident' "$out" | cut -d' ' -f1)"$'\n'
  else
    echo "window-frame-time: $scene failed:" >&2
    tail -5 "$data/stderr" >&2
    status=1
  fi
done
echo "== summary (ms; peak in MiB), window $size"
printf '%s' "$summary" | column -t -s $'\t'
exit $status
