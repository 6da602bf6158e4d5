#!/usr/bin/env bash
# The preferences listing (--print-prefs) of one file, natively and by the web build under node:
# the same SQLite reading and the same text for every float, the awkward ones included.
# Usage: same_prefs_listing.sh NATIVE_BINARY WEB_DIR. Exits 77 (skipped) without the web build.
set -euo pipefail
native=$1 web=$2
[ -f "$web/velotrax-headless.js" ] || { echo "skipped: no web build at $web"; exit 77; }
command -v node >/dev/null 2>&1 || { echo "skipped: node is not installed"; exit 77; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
python3 - "$tmp/p.db" <<'PY'
import sqlite3, struct, sys
db = sqlite3.connect(sys.argv[1])
db.executescript("CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
                 "WITHOUT ROWID; PRAGMA user_version = 1;")
def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]
floats = [0.1, 1 / 3, 1e-7, 1e20, 123456792.0, -0.0, 3.4028234663852886e38, 1.1754943508222875e-38, 1e-45,
          100000.0, 1e6, 0.001, 16777216.0, 2.5, -7.125, 1e15, 1e16, 0.30000001192092896, 9.999999e-5, 65504.0,
          1e7, 33554436.0, 8388607.5, 1.5e-5, 4294967296.0, 7e22]
rows = [(f"f{i:02d}", 1, f32(x)) for i, x in enumerate(floats)]
rows += [("int", 0, -2147483648), ("text", 2, "Tilt \u2192 \u65e5\u672c \"quoted\"\n")]
db.executemany("INSERT INTO preferences VALUES (?, ?, ?)", rows)
db.commit()
PY
"$native" --print-prefs --prefs "$tmp/p.db" >"$tmp/native.txt"
node "$web/velotrax-headless.js" --print-prefs --prefs "$tmp/p.db" >"$tmp/web.txt"
if ! diff -u "$tmp/native.txt" "$tmp/web.txt"; then
  echo "the listings differ"
  exit 1
fi
echo "same listing: $(grep -c '"type"' "$tmp/native.txt") values"
