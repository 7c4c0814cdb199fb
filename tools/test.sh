#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVESPERIN_SANITIZE=ON >/dev/null
cmake --build build/sanitize
cd build/sanitize
ctest --output-on-failure -j "$(nproc)"
