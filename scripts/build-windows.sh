#!/usr/bin/env bash
# Cross-builds the Windows x86-64 plug-in with mingw-w64: build/windows/trovane.clap, a DLL
# that needs nothing but Windows itself, and the VST3 bundle folder build/windows/trovane.vst3.
# Copy them into the CLAP and VST3 folders of the Windows machine (for example
# C:\Program Files\Common Files\CLAP and ...\VST3). scripts/test.sh with PRESET=windows
# builds everything else too and runs the tests under wine.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset windows
cmake --build --preset windows --target trovane_clap trovane_vst3
echo "Built $(pwd)/build/windows/trovane.clap and $(pwd)/build/windows/trovane.vst3"
