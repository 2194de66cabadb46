#!/usr/bin/env bash
# Builds trovane.clap and trovane.vst3, installs them into the user's CLAP and VST3 folders
# (~/.clap, ~/.vst3) and renders an example score to out/ so that the plug-in can be heard
# without a host.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
mkdir -p "$HOME/.clap"
cp build/release/trovane.clap "$HOME/.clap/trovane.clap"
echo "Installed $HOME/.clap/trovane.clap"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/trovane.vst3"
cp -r build/release/trovane.vst3 "$HOME/.vst3/trovane.vst3"
echo "Installed $HOME/.vst3/trovane.vst3"

if [ -x build/release/tools/render/trovane-render ]; then
  mkdir -p out
  build/release/tools/render/trovane-render --plugin build/release/trovane.clap \
    --score tools/render/scores/kick-and-coast.score --out out/kick-and-coast.wav
  echo "Rendered out/kick-and-coast.wav"
fi
