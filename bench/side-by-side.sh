#!/usr/bin/env bash
# Runs the engine and plug-in benchmarks of the Linux build (build/release) and of the Windows
# build under wine (build/windows, configured with the benchmarks: see windows-benchmark-lib.sh)
# on one core, alternating, and prints each benchmark's real-time factor on both and the
# Windows build's time over the Linux build's (best and median of the repetitions).
#
#   bench/side-by-side.sh [CORE] [REPETITIONS]      (defaults: core 2, 5 repetitions)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
core=${1:-2}
repetitions=${2:-5}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

for kind in engine plugin; do
  for program in "$root/build/release/bench/$kind/${kind}_bench" \
    "$root/build/windows/bench/$kind/${kind}_bench.exe"; do
    [ -x "$program" ] || {
      echo "$program is missing: build the release preset, and the windows preset with" \
        "-DTROVANE_BUILD_BENCH=ON (bench/windows-benchmark-lib.sh)" >&2
      exit 1
    }
  done
done

args=(--benchmark_repetitions=1 --benchmark_min_time=0.3 --benchmark_format=json)
for ((r = 1; r <= repetitions; ++r)); do
  for kind in engine plugin; do
    # Wine's thread times are coarse: the factors come from the real time, on a pinned core.
    taskset -c "$core" "$root/build/release/bench/$kind/${kind}_bench" "${args[@]}" \
      >"$out/linux-$kind-$r.json" 2>/dev/null
    taskset -c "$core" "$root/cmake/wine-run.sh" "$root/build/windows/bench-wine" \
      "$root/build/windows/bench/$kind/${kind}_bench.exe" "${args[@]}" \
      >"$out/windows-$kind-$r.json" 2>/dev/null
  done
done
"$root/cmake/wine-run.sh" --stop "$root/build/windows/bench-wine" >/dev/null 2>&1 || true

python3 - "$out" <<'PY'
import glob, json, sys
from collections import defaultdict

def load(pattern):
    times, factors = defaultdict(list), {}
    for path in sorted(glob.glob(pattern)):
        text = open(path).read()
        for b in json.loads(text[text.index("{"):])["benchmarks"]:
            times[b["run_name"]].append(b["real_time"])
            factors[b["run_name"]] = b.get("realtime_x", b.get("realtime_factor")) * b["cpu_time"]
    return times, factors

print(f"{'benchmark':32s} {'Linux x real time':>18s} {'Windows':>12s}   Windows/Linux best  median")
for kind in ("engine", "plugin"):
    lt, lf = load(f"{sys.argv[1]}/linux-{kind}-*.json")
    wt, wf = load(f"{sys.argv[1]}/windows-{kind}-*.json")
    for name in lt:
        a, b = sorted(lt[name]), sorted(wt.get(name, []))
        if not b:
            print(f"{name:32s} missing on Windows")
            continue
        # factor x cpu time is the audio per iteration; over the real time, a real-time factor
        rl = lf[name] / a[0]
        rw = wf[name] / b[0]
        print(f"{name:32s} {rl:17.0f}x {rw:11.0f}x   {b[0] / a[0]:17.2f} {b[len(b) // 2] / a[len(a) // 2]:7.2f}")
PY
