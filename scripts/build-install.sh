#!/usr/bin/env bash
# Builds trovane.clap, installs it into the user's CLAP folder (~/.clap) and renders an
# example score to out/ so that the plug-in can be heard without a host.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
mkdir -p "$HOME/.clap"
cp build/release/trovane.clap "$HOME/.clap/trovane.clap"
echo "Installed $HOME/.clap/trovane.clap"

if [ -x build/release/tools/render/trovane-render ]; then
  mkdir -p out
  build/release/tools/render/trovane-render --plugin build/release/trovane.clap \
    --score tools/render/scores/kick-and-coast.score --out out/kick-and-coast.wav
  echo "Rendered out/kick-and-coast.wav"
fi
