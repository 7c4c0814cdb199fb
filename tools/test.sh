#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test, the
# fuzz targets' short runs among them.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVESPERIN_SANITIZE=ON >/dev/null
cmake --build build/sanitize
# The fuzz targets of the data file readers (clang's libFuzzer), each run a few seconds
# from its seeds as a test of build/fuzz.
tools/fuzz.sh --build
(cd build/sanitize && ctest --output-on-failure -j "$(nproc)")
cd build/fuzz
ctest --output-on-failure -j "$(nproc)"
