#!/usr/bin/env bash
# The installed game: validates the desktop entry and the AppStream file, makes the .deb from
# build/ (run scripts/test.sh first), installs it, runs the installed program, and removes it.
# As root in CI it installs into the machine itself, as a player would; elsewhere it unpacks the
# package into a scratch root and runs the program from there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${VT_BUILD_DIR:-$root/build}"
desktop-file-validate "$root/packaging/org.velotrax.Velotrax.desktop"
appstreamcli validate --no-net --pedantic "$root/packaging/org.velotrax.Velotrax.metainfo.xml" >/dev/null

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(cd "$build" && cpack -G DEB -B "$scratch/package" >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log" >&2; exit 1; }
deb=$(ls "$scratch"/package/velotrax_*.deb)
echo "test-package: made $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB), depends: $(dpkg-deb -f "$deb" Depends)"

installed_for_real=false
if [ "${CI:-}" = "true" ] && [ "$(id -u)" -eq 0 ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
  installed_for_real=true
  game=/usr/games/velotrax
  [ -f /usr/share/applications/org.velotrax.Velotrax.desktop ] || { echo "test-package: no desktop entry installed" >&2; exit 1; }
else
  dpkg-deb -x "$deb" "$scratch/root"
  game="$scratch/root/usr/games/velotrax"
fi
status=0
version=$("$game" --version) || status=$?
if [ "$status" -ne 0 ] || [ "$version" != "velotrax $(sed -n 's/^project(velotrax VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")" ]; then
  echo "test-package: '$game --version' printed '$version' (status $status)" >&2
  status=1
fi
line=$(XDG_DATA_HOME="$scratch/data" XDG_STATE_HOME="$scratch/state" "$game" --headless --autoplay --seed 3 --max-seconds 5 2>"$scratch/game.log") ||
  { status=$?; cat "$scratch/game.log" >&2; }
case "$line" in
  '{"scene":'*) echo "test-package: the installed game ran: ${line:0:60}..." ;;
  *) echo "test-package: the installed game printed '$line'" >&2; status=1 ;;
esac
if $installed_for_real; then
  DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq velotrax >/dev/null
  [ ! -e /usr/games/velotrax ] || { echo "test-package: removing left /usr/games/velotrax" >&2; status=1; }
fi
exit $status
