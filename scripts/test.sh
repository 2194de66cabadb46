#!/usr/bin/env bash
# Builds trovane with warnings as errors and runs every test. PRESET=asan or tsan picks a
# sanitizer build instead; PRESET=windows cross-builds the Windows library and runs its tests
# under wine.
set -euo pipefail
cd "$(dirname "$0")/.."

preset=${PRESET:-ci}
scripts/install-deps.sh
cmake --preset "$preset"
cmake --build --preset "$preset"

if [ "$preset" = windows ]; then
  # One wine session (a private X display and a persistent wineserver) for the whole run,
  # ended when the run ends; the prefix stays in the build folder for the next run.
  session=build/windows/wine
  trap 'cmake/wine-run.sh --stop "$session"' EXIT
  cmake/wine-run.sh --start "$session"
  if ! cmake/wine-run.sh "$session" build/windows/tests/wine/wine_window_check.exe; then
    echo "test.sh: wine cannot open a window on its private X display, so the Windows" >&2
    echo "tests cannot run. See $session/*.log." >&2
    exit 1
  fi
fi
ctest --preset "$preset" -j "$(nproc)"
