#!/usr/bin/env bash
# Runs the Windows build of editor_cost_bench under wine, in the private session the Windows
# tests use (its own X server and wineserver), and times those two servers over each of the
# program's measuring windows (which it marks on its output): each result line gets the share
# of a core the servers used with the editor minus without it, and the editor's thread and the
# servers together. With --repeat, both are the median over the runs, the lowest and highest
# total beside them. Arguments go to the program.
#
#   bench/editor_cost/run-under-wine.sh [--seconds S] [--only rest|wheel|knob] [--scale 1|2]
#                                       [--repeat N]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build/windows"
program="$build/bench/editor_cost/editor_cost_bench.exe"
session="$build/wine"
[ -x "$program" ] || {
  echo "$program is missing: cmake --preset windows -DTROVANE_BUILD_BENCH=ON and build it" >&2
  exit 1
}
"$root/cmake/wine-run.sh" --start "$session"

# The X server and the wineserver of the session the program runs in: looked up once it runs
# (a session left idle ends, and the program's start may have begun a new one).
find_servers() {
  # shellcheck disable=SC1091
  . "$session/state"
  wineserver_pid=""
  local environ pid
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    case "$(cat "/proc/$pid/comm" 2>/dev/null)" in wineserver*) ;; *) continue ;; esac
    # Not the session's watcher, a client waiting for the server to end.
    tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q -- ' -w' && continue
    if tr '\0' '\n' <"$environ" 2>/dev/null | grep -qx "WINEPREFIX=$session/prefix"; then
      wineserver_pid=$pid
    fi
  done
  echo "X server $xvfb_pid, wineserver ${wineserver_pid:-not found}" >&2
}

# Run time of the servers' threads, in nanoseconds.
servers_ns() {
  local total=0 pid f ns
  for pid in "$xvfb_pid" $wineserver_pid; do
    for f in /proc/"$pid"/task/*/schedstat; do
      [ -r "$f" ] || continue
      read -r ns _ <"$f" 2>/dev/null || continue
      total=$((total + ns))
    done
  done
  echo "$total"
}

# Per measuring window since the last result line: the servers' share and the main thread's.
servers=()
mains=()
"$root/cmake/wine-run.sh" "$session" "$program" "$@" | while IFS= read -r line; do
  case "$line" in
    "@measure begin"*)
      [ -n "${xvfb_pid:-}" ] || find_servers
      start=$(servers_ns)
      ;;
    "@measure end"*)
      read -r _ _ seconds main <<<"$line"
      servers+=("$(awk -v ns=$(($(servers_ns) - start)) -v s="$seconds" \
        'BEGIN { printf "%.4f", 100 * ns / 1e9 / s }')")
      mains+=("$(awk -v m="$main" 'BEGIN { printf "%.4f", 100 * m }')")
      ;;
    rest* | wheel* | knob*)
      # The runs take turns: without the editor, then with it.
      echo "$line   $(paste <(printf '%s %s\n' "${servers[@]}") <(printf '%s %s\n' "${mains[@]}") | awk '
        { server[NR] = $2 - $1; total[NR] = $2 - $1 + $4 - $3 }
        function median(a, n,   i, j, t, b) {
          for (i = 1; i <= n; i++) b[i] = a[i]
          for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (b[j] < b[i]) { t = b[i]; b[i] = b[j]; b[j] = t }
          return n % 2 ? b[(n + 1) / 2] : (b[n / 2] + b[n / 2 + 1]) / 2
        }
        END {
          lo = hi = total[1]
          for (i = 2; i <= NR; i++) { if (total[i] < lo) lo = total[i]; if (total[i] > hi) hi = total[i] }
          printf "servers %.2f%%, editor + servers %.2f%% (%.2f%% - %.2f%%)", median(server, NR), median(total, NR), lo, hi
        }')"
      servers=()
      mains=()
      ;;
    *) echo "$line" ;;
  esac
done
