#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need; does nothing when all are there.
set -euo pipefail

packages=(
  g++ clang libclang-rt-dev cmake ninja-build pkg-config ccache lld
  libtinyxml-dev zlib1g-dev libpng-dev libjpeg-dev libogg-dev libvorbis-dev libtheora-dev
  libsdl2-dev libfreetype-dev libfontconfig-dev libopenjp2-7-dev
  libgtest-dev libbenchmark-dev libpixman-1-dev libabsl-dev libyuv-dev xvfb xauth x11-apps x11-utils libgl1-mesa-dri
  fonts-dejavu-core
  xfonts-base # the X core fonts SDL's message boxes are drawn with
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
echo "Installing: ${missing[*]}"
if ! "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; then
  "${sudo[@]}" apt-get update
  "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
