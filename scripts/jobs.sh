#!/usr/bin/env bash
# Prints how many compile jobs this machine can run at once: one per core, but no more than its
# free memory holds (a heavy C++ translation unit of the game and its tests takes up to ~1.5 GiB).
set -euo pipefail
cores=$(nproc)
avail_kib=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null || echo 0)
by_memory=$(( avail_kib / (1536 * 1024) ))
jobs=$(( cores < by_memory ? cores : by_memory ))
(( jobs < 1 )) && jobs=1
echo "$jobs"
