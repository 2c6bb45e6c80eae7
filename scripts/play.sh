#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
build_dir=${TAVORO_BUILD_DIR:-build}
# The same build as the test command's, so one follows the other without rebuilding.
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG" -DTAVORO_PCH=ON
cmake --build "$build_dir" -j "$(./scripts/jobs.sh)" --target tavoro
exec "$build_dir/app/tavoro" --assets assets "$@"
