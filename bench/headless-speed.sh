#!/usr/bin/env bash
# The headless game's speed and start, whole process, as a player's machine would pay them.
#   bench/headless-speed.sh BUILD [RUNS] [SEED] [CAP_SECONDS]
# Speed: RUNS rides of the autopilot (--headless --autoplay --seed SEED --max-seconds CAP), each
# on a fresh preferences file; game seconds over wall seconds, the best run quoted. Start:
# RUNS starts that stop after the first frame (--max-seconds 0.001) on an existing preferences
# file, the median quoted.
# Defaults: 3 runs, seed 19, a 300 s cap.
set -euo pipefail
build=${1:?usage: $0 BUILD [RUNS] [SEED] [CAP_SECONDS]}
runs=${2:-3}
seed=${3:-19}
cap=${4:-300}
game="$build/app/velotrax"
[ -x "$game" ] || { echo "headless-speed: no game at $game" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Times come from bash's own clock: no process is started around the one measured.

best=0
for ((i = 1; i <= runs; i++)); do
  start=$EPOCHREALTIME
  line=$("$game" --headless --autoplay --seed "$seed" --max-seconds "$cap" --prefs "$work/speed$i.db" 2>/dev/null)
  end=$EPOCHREALTIME
  game_s=$(sed -n 's/.*"game_seconds":\([0-9.]*\).*/\1/p' <<<"$line")
  [ -n "$game_s" ] || { echo "headless-speed: run $i printed no result: $line" >&2; exit 1; }
  ratio=$(awk -v g="$game_s" -v s="$start" -v e="$end" 'BEGIN { printf "%.0f", g / (e - s) }')
  wall=$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", e - s }')
  echo "run $i: $game_s game s in $wall wall s = $ratio game s / wall s"
  ((ratio > best)) && best=$ratio
done
echo "headless speed: $best game s / wall s (best of $runs, seed $seed, cap $cap s)"

# A player's start finds its preferences file there: one uncounted start makes it.
"$game" --headless --max-seconds 0.001 --seed "$seed" --prefs "$work/start.db" >/dev/null 2>&1
starts=()
for ((i = 1; i <= runs; i++)); do
  start=$EPOCHREALTIME
  "$game" --headless --max-seconds 0.001 --seed "$seed" --prefs "$work/start.db" >/dev/null 2>&1
  end=$EPOCHREALTIME
  starts+=("$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f", e - s }')")
done
median=$(printf '%s\n' "${starts[@]}" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
echo "headless start: $median s (median of $runs, --max-seconds 0.001)"
