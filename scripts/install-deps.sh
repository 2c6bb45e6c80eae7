#!/usr/bin/env bash
# Installs the Debian packages the game, its tests and its content tools need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev libsqlite3-dev libtweeny-dev
  libcurl4-openssl-dev libunwind-dev libzstd-dev openssl zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # The level generator's word lists: its check of the shipped levels runs in the default tests.
  scowl wordnet-base
)
# Content tools only (level generator, sound tool); the game and its tests do not need them.
if [[ "${TAVORO_TOOLS:-0}" == "1" ]]; then
  packages+=(sox espeak-ng vorbis-tools librsvg2-bin)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
