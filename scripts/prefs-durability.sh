#!/usr/bin/env bash
# The long kill run on the preferences file: a writer is killed with SIGKILL at random moments
# (200 times by default) and after each kill every acknowledged write must still be in the file
# and PRAGMA integrity_check must say ok.
# Usage: scripts/prefs-durability.sh <build-dir> [kills] [seed]
set -euo pipefail

build=${1:?usage: prefs-durability.sh <build-dir> [kills] [seed]}
kills=${2:-200}
tool="$build/tests/platform/prefs/prefs_durability"
if [ ! -x "$tool" ]; then
  cmake --build "$build" --target prefs_durability >/dev/null
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/prefs-durability-XXXXXX")
if "$tool" "$work/prefs.sqlite" "$kills" ${3:+"$3"}; then
  rm -rf "$work"
else
  echo "prefs-durability: kept the file for a look in $work" >&2
  exit 1
fi
