#!/usr/bin/env bash
# Builds trovane.clap and trovane.vst3, installs them into the user's CLAP and VST3 folders
# (~/.clap, ~/.vst3) and renders an example score to out/ so that the plug-in can be heard
# without a host. Then cross-builds the same two libraries for Windows x86-64 into
# build/windows, to be copied onto a Windows machine.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
# Only what is installed and the renderer: the tests are scripts/test.sh's to build.
cmake --preset release
cmake --build --preset release --target trovane_clap trovane_vst3 trovane-render
mkdir -p "$HOME/.clap"
cp build/release/trovane.clap "$HOME/.clap/trovane.clap"
echo "Installed $HOME/.clap/trovane.clap"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/trovane.vst3"
cp -r build/release/trovane.vst3 "$HOME/.vst3/trovane.vst3"
echo "Installed $HOME/.vst3/trovane.vst3"

mkdir -p out
build/release/tools/render/trovane-render --plugin build/release/trovane.clap \
  --score tools/render/scores/kick-and-coast.score --out out/kick-and-coast.wav
echo "Rendered out/kick-and-coast.wav"

# The Windows libraries, in the build folder whose tests PRESET=windows scripts/test.sh runs
# under wine (so that run builds only the tests on top).
cmake --preset windows
cmake --build --preset windows --target trovane_clap trovane_vst3
echo "Built for Windows: $(pwd)/build/windows/trovane.clap (copy into C:\\Program Files\\Common Files\\CLAP)"
echo "Built for Windows: $(pwd)/build/windows/trovane.vst3 (copy the folder into C:\\Program Files\\Common Files\\VST3)"
