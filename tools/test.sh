#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test, the
# fuzz targets' short runs among them (built in the same build, on the same libraries,
# with a driver of their own; tools/fuzz.sh fuzzes with libFuzzer). With --plain: the same
# tests on an optimised build without the sanitizers (build/plain).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
if [ "${1:-}" = --plain ]; then
  cmake -S . -B build/plain -G Ninja -DCMAKE_BUILD_TYPE=Release -DVESPERIN_BENCH=OFF >/dev/null
  cmake --build build/plain
  cd build/plain
  exec ctest --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}"
fi
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVESPERIN_SANITIZE=ON >/dev/null
cmake --build build/sanitize
cd build/sanitize
exec ctest --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}"
