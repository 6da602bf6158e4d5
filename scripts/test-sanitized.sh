#!/usr/bin/env bash
# The tests again, built with the address and undefined-behaviour checkers (leaks included), in
# build-sanitize/. Any report fails the run. Run after scripts/test.sh (which installs what is
# missing); CI runs both. The window and slow tests and the benchmarks are left to the normal build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
# -O1 with line tables: the checks see the same code, and it builds in half the time of -O2 with
# full debug information. CI leaves out even the line tables (reports still name functions).
# Assertions stay on. The tests' own sources are checked at -O0: every access instrumented, and
# they compile in 40% less time than at -O1 (the checkers' code is most of their compile time).
debug=-g1
[ "${CI:-}" = "true" ] && debug=-g0
# Sources compiled in batches (cmake/batched_build.cmake): the checkers instrument each inline
# function and template once per translation unit, so fewer units cost much less.
generator=()
# Ninja when installed, as scripts/build.sh (a build folder keeps the generator it was made with).
if [ ! -f "$root/build-sanitize/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
cmake -S "$root" -B "$root/build-sanitize" "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug \
  "-DCMAKE_CXX_FLAGS_DEBUG=-O1 $debug" "-DCMAKE_C_FLAGS_DEBUG=-O1 $debug" \
  -DVT_SANITIZE=ON -DVT_BUILD_BENCH=OFF -DVT_SLOW_TESTS=OFF -DVT_TEST_OPTIMIZE=-O0 -DVT_BATCHED_BUILD=ON -DVT_WARNINGS_AS_ERRORS=$werror >/dev/null
cmake --build "$root/build-sanitize" -j "$jobs"
cd "$root/build-sanitize"
export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# What the leak checker may leave out: system libraries' own leaks, each with its reason there.
export LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan-suppressions.txt:print_suppressions=0"
# The window tests and the slow ones (whole window-game runs and full-scene drawings, most of
# their time spent in the software rasteriser) are left to the normal build, which keeps CI
# under 30 minutes on two cores; the drawer's own tests still run here.
ctest --output-on-failure -j "$jobs" --timeout 600 -LE "window|slow"
