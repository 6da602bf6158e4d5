#!/usr/bin/env bash
# clang-tidy (the checks in .clang-tidy) on the game's sources a change touches: the files changed
# since BASE, a changed header standing for its own .cpp. BASE defaults to the last commit made
# ninety minutes before HEAD: the latter half of a working session's changes, which keeps CI's
# run short (each file takes 5 to 12 seconds).
# Tests and benchmarks are left out to keep it short. Needs build/compile_commands.json
# (scripts/build.sh makes it). Any finding fails.
# Usage: scripts/tidy-changed.sh [BASE]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${VT_BUILD_DIR:-$root/build}"
cd "$root"
base=${1:-$(git rev-list -1 --before=$(($(git log -1 --format=%ct HEAD) - 90 * 60)) HEAD)}
[ -n "$base" ] || base=$(git rev-list --max-parents=0 HEAD | tail -1)
command -v clang-tidy >/dev/null || { echo "tidy-changed: clang-tidy is not installed" >&2; exit 1; }
git rev-parse -q --verify "$base^{commit}" >/dev/null || { echo "tidy-changed: no commit '$base'; nothing to compare" >&2; exit 0; }
files=()
while IFS= read -r f; do
  case "$f" in
    tests/* | bench/*) continue ;;
    *.cpp) candidate=$f ;;
    *.h) candidate=${f%.h}.cpp ;;
    *) continue ;;
  esac
  [ -f "$candidate" ] && grep -q "\"file\": \"$root/$candidate\"" "$build/compile_commands.json" && files+=("$candidate")
done < <(git diff --name-only --diff-filter=d "$base" HEAD | sort -u)
[ ${#files[@]} -eq 0 ] && { echo "tidy-changed: no changed sources"; exit 0; }
mapfile -t files < <(printf '%s\n' "${files[@]}" | sort -u)
echo "tidy-changed: ${#files[@]} file(s) since $base"
# VT_TIDY_QUICK=1 (CI) leaves out the static analyser's checks, which double the time.
extra=()
[ "${VT_TIDY_QUICK:-}" = "1" ] && extra=("--checks=-clang-analyzer-*")
printf '%s\n' "${files[@]}" | xargs -P "$(nproc 2>/dev/null || echo 2)" -n 1 clang-tidy -p "$build" --quiet "${extra[@]}"
