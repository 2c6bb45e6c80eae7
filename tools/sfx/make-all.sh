#!/bin/sh
# Regenerates every clip of the game into assets/Sounds/ from tools/sfx/recipes/.
#   tools/sfx/make-all.sh                 build tavoro-sfx in build-sfx/ and render all
#   tools/sfx/make-all.sh path/to/tavoro-sfx   use that binary instead
#   TAVORO_SFX_QUALITY=4 tools/sfx/make-all.sh  another oggenc quality (default 3)
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out="$root/assets/Sounds"
quality=${TAVORO_SFX_QUALITY:-3}

if [ $# -ge 1 ]; then
    tool=$1
else
    build="$root/build-sfx"
    if [ ! -f "$build/build.ninja" ]; then
        cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DTAVORO_BUILD_TESTS=OFF -DTAVORO_BUILD_BENCH=OFF >/dev/null
    fi
    cmake --build "$build" --target tavoro-sfx >/dev/null
    tool="$build/tools/sfx/tavoro-sfx"
fi

for need in oggenc sox espeak-ng; do
    command -v "$need" >/dev/null 2>&1 || { echo "make-all.sh: '$need' is not installed" >&2; exit 1; }
done

mkdir -p "$out"
# Every recipe is checked first so a typo stops the run before any clip is replaced.
"$tool" --check "$here"/recipes/*.sfx >/dev/null

# Render in parallel, one recipe per process.
ls "$here"/recipes/*.sfx | xargs -P "$(nproc 2>/dev/null || echo 4)" -n 1 \
    "$tool" -q "$quality" -o "$out"

count=$(ls "$out"/*.ogg | wc -l)
size=$(du -sh "$out" | cut -f1)
echo "make-all.sh: $count clips in assets/Sounds ($size)"
