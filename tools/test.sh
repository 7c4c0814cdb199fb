#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test, the
# fuzz targets' short runs among them. With --plain: the same tests on an optimised build
# without the sanitizers (build/plain).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
if [ "${1:-}" = --plain ]; then
  cmake -S . -B build/plain -G Ninja -DCMAKE_BUILD_TYPE=Release -DVESPERIN_BENCH=OFF >/dev/null
  cmake --build build/plain
  cd build/plain
  exec ctest --output-on-failure -j "$(nproc)"
fi
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVESPERIN_SANITIZE=ON >/dev/null
cmake --build build/sanitize
# The fuzz targets of the data file readers (clang's libFuzzer), each run a few seconds
# from its seeds as a test of build/fuzz.
tools/fuzz.sh --build
(cd build/sanitize && ctest --output-on-failure -j "$(nproc)")
cd build/fuzz
ctest --output-on-failure -j "$(nproc)"
