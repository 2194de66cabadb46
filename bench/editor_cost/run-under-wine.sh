#!/usr/bin/env bash
# Runs the Windows build of editor_cost_bench under wine, in the private session the Windows
# tests use (its own X server and wineserver), and times those two servers over each of the
# program's measuring windows (which it marks on its output): each result line gets the share
# of a core the servers used with the editor minus without it. Arguments go to the program.
#
#   bench/editor_cost/run-under-wine.sh [--seconds S] [--only rest|wheel|knob]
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

shares=()
start=0
"$root/cmake/wine-run.sh" "$session" "$program" "$@" | while IFS= read -r line; do
  case "$line" in
    "@measure begin"*)
      [ -n "${xvfb_pid:-}" ] || find_servers
      start=$(servers_ns)
      ;;
    "@measure end"*)
      seconds=${line##* }
      shares+=("$(awk -v ns=$(($(servers_ns) - start)) -v s="$seconds" \
        'BEGIN { printf "%.2f", 100 * ns / 1e9 / s }')")
      ;;
    rest* | wheel* | knob*)
      # Each line follows two runs: without the editor, then with it.
      n=${#shares[@]}
      echo "$line   servers $(awk -v a="${shares[n - 1]}" -v b="${shares[n - 2]}" \
        'BEGIN { printf "%.2f%% (%.2f%% - %.2f%%)", a - b, a, b }')"
      ;;
    *) echo "$line" ;;
  esac
done
