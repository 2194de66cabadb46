#!/usr/bin/env bash
# Runs the Windows build of editor_cost_bench under wine, in the private session the Windows
# tests use (its own X server and wineserver), and times the program's main thread (the host's
# loop, where the editor runs) and those two servers over each of the program's measuring
# windows, which it marks on its output. Each result line gets the shares of a core, with the
# editor minus without it, of the editor's thread, of the servers and of the two together; with
# --repeat, the medians over the runs, the lowest and highest total beside them. The main thread
# is timed here from the kernel's nanosecond count (the program's own figure, in the line's
# first columns, comes from wine in 10 ms ticks). Arguments go to the program.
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

# The program's process (the newest of its name, in this session): its main thread is the
# process's first thread, the host's main loop.
find_program() {
  program_pid=$(pgrep -n -x editor_cost_ben || true)
  if [ -n "$program_pid" ] &&
    ! tr '\0' '\n' <"/proc/$program_pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$session/prefix"; then
    program_pid=""
  fi
}

# Run time of the program's main thread in nanoseconds, empty when it cannot be read.
main_ns() {
  local ns=""
  if [ -n "$program_pid" ]; then
    read -r ns _ 2>/dev/null <"/proc/$program_pid/task/$program_pid/schedstat" || ns=""
  fi
  echo "$ns"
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
      find_program
      start=$(servers_ns)
      main_start=$(main_ns)
      ;;
    "@measure end"*)
      read -r _ _ seconds main <<<"$line"
      servers+=("$(awk -v ns=$(($(servers_ns) - start)) -v s="$seconds" \
        'BEGIN { printf "%.4f", 100 * ns / 1e9 / s }')")
      main_end=$(main_ns)
      if [ -n "$main_start" ] && [ -n "$main_end" ]; then
        mains+=("$(awk -v ns=$((main_end - main_start)) -v s="$seconds" \
          'BEGIN { printf "%.4f", 100 * ns / 1e9 / s }')")
      else
        mains+=("$(awk -v m="$main" 'BEGIN { printf "%.4f", 100 * m }')")
      fi
      ;;
    rest* | wheel* | knob*)
      # The runs take turns: without the editor, then with it.
      echo "$line   $(paste <(printf '%s %s\n' "${servers[@]}") <(printf '%s %s\n' "${mains[@]}") | awk '
        { server[NR] = $2 - $1; editor[NR] = $4 - $3; total[NR] = $2 - $1 + $4 - $3 }
        function median(a, n,   i, j, t, b) {
          for (i = 1; i <= n; i++) b[i] = a[i]
          for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (b[j] < b[i]) { t = b[i]; b[i] = b[j]; b[j] = t }
          return n % 2 ? b[(n + 1) / 2] : (b[n / 2] + b[n / 2 + 1]) / 2
        }
        END {
          lo = hi = total[1]
          for (i = 2; i <= NR; i++) { if (total[i] < lo) lo = total[i]; if (total[i] > hi) hi = total[i] }
          printf "editor %.2f%%, servers %.2f%%, together %.2f%% (%.2f%% - %.2f%%)", median(editor, NR), median(server, NR), median(total, NR), lo, hi
        }')"
      servers=()
      mains=()
      ;;
    *) echo "$line" ;;
  esac
done
