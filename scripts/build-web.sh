#!/usr/bin/env bash
# Builds the game for the web into one folder: the page, its .js, .wasm and the headless .js that
# runs under node. Usage: scripts/build-web.sh [BUILD_DIR] (default: build-web in the checkout).
# Installs emscripten and node when missing, fetches the Debian source packages of the libraries
# it compiles (Bullet, SQLite, zlib) through a source list of its own in BUILD_DIR/deps, and
# builds them once; later runs reuse them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/build-web}")
jobs=${VT_JOBS:-$(nproc 2>/dev/null || echo 2)}
[ "$jobs" -gt 6 ] && jobs=6
deps=$out/deps
prefix=$deps/prefix
mkdir -p "$deps/src" "$prefix/include" "$prefix/lib"

need=()
command -v emcc >/dev/null 2>&1 || need+=(emscripten)
command -v node >/dev/null 2>&1 || need+=(nodejs)
[ -d /usr/include/glm ] || need+=(libglm-dev)
[ -f /usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf ] || need+=(fonts-vlgothic)
command -v tclsh >/dev/null 2>&1 || need+=(tcl)
command -v ninja >/dev/null 2>&1 || need+=(ninja-build)
command -v dpkg-source >/dev/null 2>&1 || need+=(dpkg-dev)
if [ ${#need[@]} -gt 0 ]; then
  echo "build-web: installing ${need[*]}"
  sudo=(); [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${need[@]}" >/dev/null
fi
# emscripten's optimiser finds acorn only here when node is not Debian's own.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# --- Debian source packages, through a source list kept here, not the system's ---
apt_dir=$deps/apt
apt_opts=(-o "Dir::Etc::sourcelist=$apt_dir/none.list" -o "Dir::Etc::sourceparts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "Debug::NoLocking=1")
fetch_sources() {
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  : > "$apt_dir/none.list"
  local suite=bookworm uri=http://deb.debian.org/debian
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    uri=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources)
    suite=$(awk '/^Suites:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources)
  fi
  printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$uri" "$suite" > "$apt_dir/sources.list.d/web-build.sources"
  apt-get "${apt_opts[@]}" update >/dev/null
}
# unpack NAME: the package's source tree, Debian's patches applied, as deps/src/NAME.
unpack() {
  local name=$1
  [ -d "$deps/src/$name" ] && return 0
  [ -d "$apt_dir/lists" ] && ls "$apt_dir/lists/"*Sources* >/dev/null 2>&1 || fetch_sources
  local tmp=$deps/src/.fetch-$name
  rm -rf "$tmp" && mkdir -p "$tmp"
  (cd "$tmp" && apt-get "${apt_opts[@]}" source --download-only "$name" 2>&1 >/dev/null | grep -v 'unsandboxed as root' || true)
  (cd "$tmp" && dpkg-source --no-check -x ./*.dsc tree >/dev/null)
  mv "$tmp/tree" "$deps/src/$name"
  rm -rf "$tmp"
}

# The three libraries are fetched one after the other (one apt state), then compiled side by side:
# zlib's and SQLite's compiles are single files, so alone each would leave the other cores idle.
need_zlib=false need_sqlite=false need_bullet=false
[ -f "$prefix/lib/libz.a" ] || { need_zlib=true; unpack zlib; }
[ -f "$prefix/lib/libsqlite3.a" ] || { need_sqlite=true; unpack sqlite3; }
[ -f "$prefix/lib/libBulletCollision.a" ] || { need_bullet=true; unpack bullet; }

# --- zlib (the PNG writer) ---
build_zlib() {
  echo "build-web: zlib"
  mkdir -p "$deps/build-zlib"
  local names=(adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil)
  printf '%s\n' "${names[@]}" | xargs -P "$jobs" -I{} emcc -O2 -DZ_HAVE_UNISTD_H -c "$deps/src/zlib/{}.c" -o "$deps/build-zlib/{}.o"
  local objs=("${names[@]/#/$deps/build-zlib/}")
  objs=("${objs[@]/%/.o}")
  emar rcs "$prefix/lib/libz.a" "${objs[@]}"
  cp "$deps/src/zlib/zlib.h" "$deps/src/zlib/zconf.h" "$prefix/include/"
}

# --- SQLite (preferences and the leaderboard): the amalgamation made natively, compiled by emcc ---
build_sqlite() {
  echo "build-web: sqlite3"
  mkdir -p "$deps/build-sqlite3"
  if [ ! -f "$deps/build-sqlite3/sqlite3.c" ]; then
    (cd "$deps/build-sqlite3" && "$deps/src/sqlite3/configure" --disable-tcl >/dev/null && make -j "$jobs" sqlite3.c >/dev/null)
  fi
  # One thread, no extensions loaded at run time: nothing in a page can use either.
  emcc -O2 -c "$deps/build-sqlite3/sqlite3.c" -o "$deps/build-sqlite3/sqlite3.o" \
    -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_FOREIGN_KEYS=0
  emar rcs "$prefix/lib/libsqlite3.a" "$deps/build-sqlite3/sqlite3.o"
  cp "$deps/build-sqlite3/sqlite3.h" "$prefix/include/"
}

# --- Bullet: only the collision world and its maths ---
build_bullet() {
  echo "build-web: bullet"
  emcmake cmake -S "$deps/src/bullet" -B "$deps/build-bullet" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET3=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_SHARED_LIBS=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=OFF >/dev/null
  cmake --build "$deps/build-bullet" -j "$jobs" --target BulletCollision LinearMath >/dev/null
  cp "$deps/build-bullet/src/BulletCollision/libBulletCollision.a" "$deps/build-bullet/src/LinearMath/libLinearMath.a" \
    "$prefix/lib/"
  rm -rf "$prefix/include/bullet"
  mkdir -p "$prefix/include/bullet"
  (cd "$deps/src/bullet/src" && find . -name '*.h' -print0 | tar -cf - --null -T -) | tar -xf - -C "$prefix/include/bullet"
}

# Each in a subshell of its own (set -e holds inside), all awaited; any failure fails the build.
pids=()
if $need_zlib; then build_zlib & pids+=($!); fi
if $need_sqlite; then build_sqlite & pids+=($!); fi
if $need_bullet; then build_bullet & pids+=($!); fi
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
[ "$failed" -eq 0 ] || { echo "build-web: a library did not build" >&2; exit 1; }

# --- glm: header-only, Debian's own headers copied beside the others so no host header leaks in ---
[ -d "$prefix/include/glm" ] || cp -r /usr/include/glm "$prefix/include/glm"

# --- the game ---
echo "build-web: the game"
# VT_WEB_OPT: the game's optimisation (-O3 by default; CI's tests build at -O1, in about 70% of
# the processor time, with the same results: nothing here relaxes floating-point rules).
opt=${VT_WEB_OPT:--O3}
# VT_WEB_BATCHED=ON (CI): the sources compiled in batches (cmake/batched_build.cmake), fewer and
# larger compiles: each of emcc's costs about 0.4 s before it reads a line.
emcmake cmake -S "$root" -B "$out/game" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=$opt -DNDEBUG" \
  -DVT_BATCHED_BUILD="${VT_WEB_BATCHED:-OFF}" \
  "-DCMAKE_C_FLAGS_RELEASE=$opt -DNDEBUG" -DVT_WEB_PREFIX="$prefix" \
  -DVT_BUILD_TESTS=OFF -DVT_BUILD_BENCH=OFF -DVT_WEB_OUTPUT="$out" >/dev/null
cmake --build "$out/game" -j "$jobs"
# The desktop's font for the page's text (the same metrics its layouts were made with).
cp -u /usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf "$out/"
echo "build-web: done: $out"
