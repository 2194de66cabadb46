#!/usr/bin/env bash
# Builds trovane with warnings as errors and runs every test. PRESET=asan or tsan picks a
# sanitizer build instead.
set -euo pipefail
cd "$(dirname "$0")/.."

preset=${PRESET:-ci}
scripts/install-deps.sh
cmake --preset "$preset"
cmake --build --preset "$preset"
ctest --preset "$preset" -j "$(nproc)"
