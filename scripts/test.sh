#!/usr/bin/env bash
# Quick start for developers: installs what is missing, builds, and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "$root/build"
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)" --timeout 300 -LE window

# One real window: on the developer's display, or on a virtual one started here when there is none.
xvfb_pid=""
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null 2>&1; then
  fifo=$(mktemp -u) && mkfifo "$fifo"
  # -displayfd picks a free display number and writes it once the server accepts clients.
  # -noreset: by default the server resets when its last client leaves, and a test that closes
  # its window and opens another at once is refused during the reset (seen: 6 runs in 20).
  Xvfb -displayfd 3 -screen 0 1080x1920x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  read -r -t 10 number <"$fifo" || number=""
  rm -f "$fifo"
  [ -n "$number" ] && export DISPLAY=":$number"
fi
status=0
ctest --output-on-failure --timeout 300 -L window || status=$?
if [ -n "$xvfb_pid" ]; then
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
fi
exit $status
