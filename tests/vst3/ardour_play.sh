#!/bin/sh
# Plays the plug-in in a real VST3 host, headless (see ardour_play.lua). The bundle is
# installed into a private home whose cache the host's own scanner fills first, as the host
# does when it starts; nothing of the user's settings, cache or plug-ins is read or written.
set -eu
lua_tool=$1
scanner=$2
bundle=$3
work=$4
script=$(dirname "$0")/ardour_play.lua
rm -rf "$work"
mkdir -p "$work/home/.vst3"
ln -s "$bundle" "$work/home/.vst3/trovane.vst3"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
if ! LD_LIBRARY_PATH="$(dirname "$scanner")" "$scanner" -f "$work/home/.vst3/trovane.vst3" \
    >"$work/scan.log" 2>&1; then
  cat "$work/scan.log"
  echo "the host's scanner failed"
  exit 1
fi
"$lua_tool" "$script" "$work"
