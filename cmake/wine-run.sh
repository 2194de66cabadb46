#!/usr/bin/env bash
# Runs the cross-built Windows programs of one build folder under wine, in a private prefix and
# on a private X display that both live in that folder.
#
#   wine-run.sh SESSION PROGRAM [ARGS...]  run a program (starts the session if it is not up)
#   wine-run.sh --start SESSION            start the session now
#   wine-run.sh --stop SESSION             end the wineserver and the X server, keep the prefix
#
# A session is an Xvfb (a screen larger than the largest editor window, whose pixels tests read
# back) and a persistent wineserver. Wine must see DISPLAY from its first call:
# a wineserver started without one breaks window creation until it ends. The wineserver stays
# up between programs (each call then takes a fraction of a second instead of seconds), and
# ends 60 s after its last program; a watcher then ends the X server too.
set -euo pipefail

usage() {
  echo "usage: $0 SESSION PROGRAM [ARGS...] | --start SESSION | --stop SESSION" >&2
  exit 2
}

mode=run
case "${1:-}" in
  --start) mode=start; shift ;;
  --stop) mode=stop; shift ;;
esac
[ $# -ge 1 ] || usage
session=$(mkdir -p "$1" && cd "$1" && pwd)
shift
[ "$mode" != run ] || [ $# -ge 1 ] || usage

export WINEPREFIX="$session/prefix"
export WINEDEBUG=-all
# No Mono or Gecko installer prompts when the prefix is made: the programs need neither.
export WINEDLLOVERRIDES="mscoree=;mshtml="
state="$session/state"

alive() { [ -n "${1:-}" ] && kill -0 "$1" 2>/dev/null; }

session_up() {
  [ -f "$state" ] || return 1
  # shellcheck disable=SC1090
  . "$state"
  alive "${xvfb_pid:-}" && alive "${watcher_pid:-}"
}

start_session() {
  rm -f "$state"
  # Xvfb picks a free display itself and writes its number to the descriptor it is given.
  local display_file="$session/display"
  rm -f "$display_file"
  setsid Xvfb -displayfd 3 -screen 0 2048x1536x24 -nolisten tcp \
    3>"$display_file" </dev/null >"$session/xvfb.log" 2>&1 &
  local xvfb_pid=$!
  local waited=0
  until [ -s "$display_file" ]; do
    if ! alive "$xvfb_pid" || [ "$waited" -ge 100 ]; then
      echo "wine-run: Xvfb did not start (see $session/xvfb.log)" >&2
      exit 1
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
  export DISPLAY=":$(tr -d '\n' <"$display_file")"

  mkdir -p "$WINEPREFIX"
  wineserver -p60 </dev/null >"$session/wineserver.log" 2>&1
  # The first program makes the prefix (several seconds on first use).
  if ! wine cmd /c exit </dev/null >"$session/prefix.log" 2>&1; then
    echo "wine-run: wine could not start in $WINEPREFIX (see $session/prefix.log)" >&2
    kill "$xvfb_pid" 2>/dev/null || true
    exit 1
  fi
  # When the wineserver ends, so does the X server.
  setsid bash -c 'wineserver -w; kill "$0" 2>/dev/null' "$xvfb_pid" \
    </dev/null >/dev/null 2>&1 &
  local watcher_pid=$!
  printf 'display=%s\nxvfb_pid=%s\nwatcher_pid=%s\n' "$DISPLAY" "$xvfb_pid" "$watcher_pid" \
    >"$state.part"
  mv "$state.part" "$state"
}

stop_session() {
  if [ -f "$state" ]; then
    # shellcheck disable=SC1090
    . "$state"
    export DISPLAY="$display"
    wineserver -k 2>/dev/null || true
    alive "${xvfb_pid:-}" && kill "$xvfb_pid" 2>/dev/null || true
    rm -f "$state"
  fi
}

# One caller at a time starts or ends the session; programs run in parallel after that.
exec 9>"$session/lock"
flock 9
case "$mode" in
  stop)
    stop_session
    exit 0
    ;;
  *)
    session_up || start_session
    ;;
esac
flock -u 9
exec 9>&-

# shellcheck disable=SC1090
. "$state"
export DISPLAY="$display"
[ "$mode" = run ] || exit 0
exec wine "$@"
