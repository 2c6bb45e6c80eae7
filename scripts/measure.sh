#!/usr/bin/env bash
# Measures the game as a player's machine would feel it: the 30-level autoplay pinned to one and
# to two cores (frame times, CPU seconds), start to first frame on a first start and on the
# second start after it (picture cache and profile kept), the 300-level autoplay's resident
# memory (sampled every second, slope after level 20), and optionally the start-up and the 30
# levels through a real window under Xvfb. Prints medians of repeated runs.
#
#   scripts/measure.sh [--build DIR] [--repeat N] [--levels N] [--long N] [--skip-long] [--window] [--core C] [--size WxH]
#
# --core C pins the one-core runs to core C and the two-core runs to C and C+1 (default 0).
# --size WxH draws the headless runs at that size instead of the phone-sized 1080x1920 (540x960 is
# the desktop window's own size).
#
# The machine may be shared: every run is pinned with taskset, and medians are quoted.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
repeat=3
levels=30
long=300
skip_long=0
window=0
core=0
size=()
while (($#)); do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --repeat) repeat=$2; shift 2 ;;
    --levels) levels=$2; shift 2 ;;
    --long) long=$2; shift 2 ;;
    --skip-long) skip_long=1; shift ;;
    --window) window=1; shift ;;
    --core) core=$2; shift 2 ;;
    --size) size=(--window "$2"); shift 2 ;;
    -h|--help) sed -n '2,14p' "$0"; exit 0 ;;
    *) echo "measure.sh: unknown option $1" >&2; exit 2 ;;
  esac
done

game="$build/app/tavoro"
[[ -x $game ]] || { echo "measure.sh: no game at $game (build it first)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The virtual display the window runs draw into, and the figure every run's log gives first.
xvfb=(xvfb-run -a -s "-screen 0 1280x1024x24")
first_frame_in() { sed -n 's/.*first frame at \([0-9]*\) ms.*/\1/p' "$@" | head -1; }

median() { sort -g | awk '{v[NR]=$1} END {if (NR==0) print "-"; else if (NR%2) print v[(NR+1)/2]; else printf "%.2f\n", (v[NR/2]+v[NR/2+1])/2}'; }

# One autoplay run: prints "p50 p99 worst peakMB cpuSeconds firstFrameMs".
run_autoplay() {
  local cpus=$1 n=$2 cache=$3 out=$work/run.log data
  data=$(mktemp -d -p "$work")
  XDG_CACHE_HOME=$cache SDL_AUDIODRIVER=dummy timeout 1800 /usr/bin/time -f "CPU %U %S" -o "$work/time.txt" \
    taskset -c "$cpus" "$game" --headless --fixed-step "${size[@]}" --data-dir "$data" --autoplay "$n" >"$out" 2>&1 || true
  local figures cpu first
  figures=$(sed -n 's/.*Frame times over [0-9]* frames: median \([0-9.]*\) ms, 99th percentile \([0-9.]*\) ms, worst \([0-9.]*\) ms; peak memory \([0-9]*\) MB.*/\1 \2 \3 \4/p' "$out" | tail -1)
  cpu=$(awk '/^CPU/ {printf "%.2f", $2 + $3}' "$work/time.txt")
  first=$(first_frame_in "$out")
  grep -q "Autoplay finished: $n levels" "$out" || echo "  (warning: the run did not finish its $n levels; see its log)" >&2
  echo "${figures:-- - - -} ${cpu:--} ${first:--}"
}

# Start to first frame: prints the milliseconds of one start (with "window", through a window
# under Xvfb) with the picture cache and the profile folder given.
first_frame() {
  local cache=$1 data=$2 mode=${3:-headless} run=(taskset -c "$core" "$game" --headless "${size[@]}")
  [[ $mode == window ]] && run=("${xvfb[@]}" taskset -c "$core" "$game" --window 540x960)
  XDG_CACHE_HOME=$cache SDL_AUDIODRIVER=dummy timeout 120 "${run[@]}" --fixed-step --data-dir "$data" --frames 2 2>&1 | first_frame_in
}

# A second start finds what the first left: the pictures it rasterised and the profile it made.
start_block() {
  local mode=$1 i cache data cold=() warm=()
  for ((i = 0; i < repeat; i++)); do
    cache=$(mktemp -d -p "$work")
    data=$(mktemp -d -p "$work")
    cold+=("$(first_frame "$cache" "$data" "$mode")")
    warm+=("$(first_frame "$cache" "$data" "$mode")")
  done
  printf 'first start (cold cache)  %s ms   second start (warm)  %s ms   (runs: cold %s; warm %s)\n' \
    "$(printf '%s\n' "${cold[@]}" | median)" "$(printf '%s\n' "${warm[@]}" | median)" "${cold[*]}" "${warm[*]}"
}

autoplay_block() {
  local label=$1 cpus=$2 i
  : >"$work/rows"
  for ((i = 0; i < repeat; i++)); do run_autoplay "$cpus" "$levels" "$work/cache-$label" >>"$work/rows"; done
  printf '%-22s median %6s ms   p99 %6s ms   worst %6s ms   peak %4s MB   CPU %6s s   (%d runs)\n' "$label" \
    "$(awk '{print $1}' "$work/rows" | median)" "$(awk '{print $2}' "$work/rows" | median)" "$(awk '{print $3}' "$work/rows" | median)" \
    "$(awk '{print $4}' "$work/rows" | median)" "$(awk '{print $5}' "$work/rows" | median)" "$repeat"
}

echo "== $levels-level autoplay, headless at ${size[1]:-1080x1920} =="
autoplay_block "one core (cpu $core)" "$core"
autoplay_block "two cores (cpu $core,$((core + 1)))" "$core,$((core + 1))"

echo "== start to first frame, headless, one core =="
start_block headless

if ((window)); then
  echo "== start to first frame through a 540x960 window under Xvfb, one core =="
  start_block window
  # The one-core run starts on an empty picture cache, the two-core run on the one it filled.
  echo "== through a window under Xvfb (the drawing the game picks there), one and two cores =="
  for cpus in "$core" "$core,$((core + 1))"; do
    data=$(mktemp -d -p "$work")
    XDG_CACHE_HOME=$work/cache-window SDL_AUDIODRIVER=dummy timeout 1800 /usr/bin/time -f "CPU %U %S" -o "$work/time.txt" \
      "${xvfb[@]}" taskset -c "$cpus" "$game" --fixed-step --window 540x960 --data-dir "$data" \
      --autoplay "$levels" >"$work/window.log" 2>&1 || true
    printf 'cpus %-4s %s; first frame at %s ms; CPU %s s\n' "$cpus" \
      "$(sed -n 's/.*\(Frame times over.*\)/\1/p' "$work/window.log" | tail -1)" \
      "$(first_frame_in "$work/window.log")" \
      "$(awk '/^CPU/ {printf "%.2f", $2 + $3}' "$work/time.txt")"
  done
fi

if ((skip_long)); then exit 0; fi
echo "== $long-level autoplay, headless, one core: resident memory =="
data=$(mktemp -d -p "$work")
# Started without a wrapper process, so $! is the game itself (taskset replaces itself with it).
XDG_CACHE_HOME=$work/cache-long SDL_AUDIODRIVER=dummy taskset -c "$core" "$game" --headless --fixed-step "${size[@]}" --data-dir "$data" \
  --autoplay "$long" >"$work/long.log" 2>&1 &
pid=$!
: >"$work/samples"
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
  won=$(grep -c "Autoplay: level won" "$work/long.log" || true)
  [[ -n $rss ]] && echo "$won $rss" >>"$work/samples"
  sleep 1
done
wait "$pid" || true
grep -q "Autoplay finished: $long levels" "$work/long.log" || echo "  (warning: the long run did not finish its $long levels)" >&2
# Least-squares slope of resident KiB per level over the samples after level 20.
awk -v from=20 '
  $1 > from { n++; sx += $1; sy += $2; sxx += $1 * $1; sxy += $1 * $2 }
  { if ($2 > peak) peak = $2; if ($1 == 10 && !at10) at10 = $2; last = $2 }
  END {
    slope = (n > 1 && n * sxx - sx * sx) ? (n * sxy - sx * sy) / (n * sxx - sx * sx) : 0
    printf "samples %d; resident after level 20 grows %.2f KiB per level; peak resident %.1f MB; at level 10 %.1f MB, at the end %.1f MB\n",
      NR, slope, peak / 1024, at10 / 1024, last / 1024
  }' "$work/samples"
sed -n 's/.*\(Frame times over.*\)/\1/p' "$work/long.log" | tail -1
