#!/bin/sh
# Runs a real host's VST3 scanner (Ardour's, from its private library folder) on the bundle:
# it must find the plug-in and record its buses as they are meant to be. The cache goes to a
# folder of our own, not the user's.
set -eu
scanner=$1
bundle=$2
cache=$3
rm -rf "$cache"
mkdir -p "$cache"
output=$(XDG_CACHE_HOME="$cache" LD_LIBRARY_PATH="$(dirname "$scanner")" "$scanner" -f "$bundle" 2>&1)
echo "$output"
echo "$output" | grep -q "Found Plugin: trovane" || { echo "scanner did not find the plug-in"; exit 1; }
record=$(find "$cache" -name '*.v3i' | head -n 1)
[ -n "$record" ] || { echo "scanner wrote no cache record"; exit 1; }
cat "$record"
# No main input, a stereo main output, the side-chain as an aux input, the tachometer and gate
# as an aux output, one note input and one note output.
for expected in 'n_inputs="0"' 'n_outputs="2"' 'n_aux_inputs="2"' 'n_aux_outputs="2"' \
    'n_midi_inputs="1"' 'n_midi_outputs="1"' 'uid="85D069360424564CBAA382D6418BB5C0"' \
    'name="trovane"' 'category="Instrument|Fx"'; do
  grep -qF "$expected" "$record" || { echo "cache record lacks $expected"; exit 1; }
done
