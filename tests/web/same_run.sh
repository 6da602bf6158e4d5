#!/usr/bin/env bash
# Same seed, same run: the headless game built for the web, run by node, must print the same
# final line as the native headless game for the same options.
# Usage: same_run.sh NATIVE_BINARY WEB_DIR [game options...]
# Exits 77 (skipped) when the web build or node is absent.
set -euo pipefail
native=$1 web=$2
shift 2
web_js=$web/velotrax-headless.js
if [ ! -f "$web_js" ]; then
  echo "skipped: no web build at $web (make it with scripts/build-web.sh $web)"
  exit 77
fi
if ! command -v node >/dev/null 2>&1; then
  echo "skipped: node is not installed"
  exit 77
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Each side gets a fresh preferences file and home, so nothing stored earlier changes the run.
mkdir -p "$tmp/native-home" "$tmp/web-home"
HOME=$tmp/native-home XDG_DATA_HOME=$tmp/native-home XDG_STATE_HOME=$tmp/native-home \
  "$native" --headless "$@" --prefs "$tmp/native.db" >"$tmp/native.out" 2>"$tmp/native.err" || {
  echo "the native game failed:"; cat "$tmp/native.err"; exit 1; }
HOME=$tmp/web-home XDG_DATA_HOME=$tmp/web-home XDG_STATE_HOME=$tmp/web-home \
  node "$web_js" --headless "$@" --prefs "$tmp/web.db" >"$tmp/web.out" 2>"$tmp/web.err" || {
  echo "the web game failed:"; cat "$tmp/web.err"; exit 1; }
native_line=$(tail -n 1 "$tmp/native.out")
web_line=$(tail -n 1 "$tmp/web.out")
echo "native: $native_line"
echo "web:    $web_line"
case $native_line in
  "{\"scene\":"*) ;;
  *) echo "the native game printed no result line"; exit 1 ;;
esac
[ "$native_line" = "$web_line" ] || { echo "the two runs differ"; exit 1; }
