#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
# With --plain: the same tests on an optimised build without the sanitizers (build/plain).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
if [ "${1:-}" = --plain ]; then
  cmake -S . -B build/plain -G Ninja -DCMAKE_BUILD_TYPE=Release -DVESPERIN_BENCH=OFF >/dev/null
  cmake --build build/plain
  cd build/plain
else
  cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVESPERIN_SANITIZE=ON >/dev/null
  cmake --build build/sanitize
  cd build/sanitize
fi
ctest --output-on-failure -j "$(nproc)"
