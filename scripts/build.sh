#!/usr/bin/env bash
# Configures and builds the game and its tests in build/ (parallel), with Ninja when it is
# installed. Extra arguments go to cmake. VT_TARGET=velotrax builds only the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
werror=OFF
ci_flags=()
if [ "${CI:-}" = "true" ]; then
  werror=ON
  # No debug information: CI's builds are run, never stepped through (a crash still names its
  # functions), and full debug information doubles the time of the whole build.
  # The tests' own sources at -O1: half their compile time, and the game they test keeps -O2.
  # The tests' sources in batches (cmake/batched_build.cmake); the game's stay one by one for
  # clang-tidy's compile database.
  ci_flags=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG" -DVT_TEST_OPTIMIZE=-O1
    -DVT_BATCHED_TESTS=ON)
fi
generator=()
# A build folder keeps the generator it was made with.
if [ ! -f "$root/build/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
cmake -S "$root" -B "$root/build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVT_WARNINGS_AS_ERRORS=$werror \
  "${ci_flags[@]}" "$@" >/dev/null
cmake --build "$root/build" -j "$jobs" ${VT_TARGET:+--target "$VT_TARGET"}
