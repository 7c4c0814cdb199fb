#!/usr/bin/env bash
# Builds the release program and starts it; arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVESPERIN_TESTS=OFF >/dev/null
cmake --build build/release --target vesperin3
exec build/release/vesperin3 "$@"
