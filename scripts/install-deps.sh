#!/usr/bin/env bash
# Installs what building and testing trovane needs, when it is missing (Debian packages).
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  clang-format        # the formatting check (scripts/check-format.sh)
  libgtest-dev libgmock-dev libbenchmark-dev
  libssl-dev          # SHA-1 for the tests that recompute the component id
  libsndfile1-dev     # WAV writing in the offline renderer
  libstb-dev          # stb_truetype and stb_rect_pack for the UI kit
  fonts-dejavu-core   # a system font for the UI kit's text tests
  libx11-dev libxext-dev xvfb xauth
  libx11-xcb-dev      # the framebuffer reads its own connection through xcb
  libxrandr-dev libxtst-dev  # monitor DPI for the X11 window (loaded at run time), clicks in its tests
  locales             # a comma-decimal locale for the locale tests
  qtractor            # a real CLAP host's plug-in scanner, run against our library
  ardour              # a real VST3 host's scanner, run against our VST3 bundle
  # The Windows library: the cross compiler with the posix thread model only (the meta package
  # would add the win32 model, which has no std::thread), GoogleTest's sources to build for it,
  # and wine to run its tests.
  g++-mingw-w64-x86-64-posix googletest wine wine64
)
# npm fetches the pinned font packages; a machine may already have its own Node.js and npm.
command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A locale with a comma as decimal point, for the tests that prove our texts ignore it.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "warning: could not make de_DE.UTF-8"
fi

here=$(cd "$(dirname "$0")" && pwd)
if [ -x "$here/fetch-fonts.sh" ]; then
  "$here/fetch-fonts.sh"
fi
