#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test suite headless.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
build_dir=${TAVORO_BUILD_DIR:-build}
# Both builds and the tests' files take about 4 GB: said up front, where a full disk would
# otherwise show only as a compiler failing to write its output half-way through.
free_kb=$(df -Pk . | awk 'NR == 2 {print $4}')
if [[ $free_kb =~ ^[0-9]+$ ]] && ((free_kb < 4 * 1024 * 1024)); then
  echo "test.sh: only $((free_kb / 1024)) MB free on this disk; building and testing everything needs about 4 GB" >&2
fi
# Optimised as the game ships, without debug information: it costs a third of the compile time
# and the tests do not need it (crash backtraces name functions from the symbol table).
# Precompiled third-party headers: both builds start from nothing here.
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG" \
  -DTAVORO_PCH=ON
cmake --build "$build_dir" -j "$(./scripts/jobs.sh)"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# Games started by the tests keep their picture cache in the build folder, not the user's.
export XDG_CACHE_HOME="$PWD/$build_dir/test-cache"
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" --timeout 600

# The same suite once more, built with the address and undefined-behaviour sanitizers (leaks
# included): a memory fault that the normal build survives by luck fails here.
# TAVORO_SANITIZERS=0 skips it for a quick local run.
if [[ "${TAVORO_SANITIZERS:-1}" == "1" ]]; then
  asan_dir=${TAVORO_ASAN_BUILD_DIR:-build-asan}
  # Line tables are all a sanitizer report needs to name files and lines. Sources are compiled a
  # few at a time in one unit (the instrumented code of the headers they share is made once
  # instead of once per file); the normal build above keeps one file per unit, so a file that
  # misses an include still fails there.
  cmake -S . -B "$asan_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 \
    -DTAVORO_SANITIZE=ON -DTAVORO_BUILD_BENCH=OFF -DTAVORO_BUILD_TOOLS=OFF -DTAVORO_PCH=ON -DCMAKE_UNITY_BUILD=ON
  cmake --build "$asan_dir" -j "$(./scripts/jobs.sh)"
  # The crash-report tests kill children with fatal signals and read their reports: the
  # sanitizers take those signals over and rename the frames by design, so those run in the
  # normal pass only.
  ctest --test-dir "$asan_dir" --output-on-failure -j "$(nproc)" --timeout 900 \
    -E '^FatalSignalsAndTerminate/CrashReport[.]|^NextStart[.](TheRunAfterACrash|ReportsAreUploaded)'
fi
