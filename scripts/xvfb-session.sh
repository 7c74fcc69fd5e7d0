#!/usr/bin/env bash
# Runs a program on the current (usually xvfb-run's) display inside a small
# desktop: openbox as window manager and trayer as the system tray, so the
# island is placed and the tray item has somewhere to show. Both are stopped,
# by pid, once the program ends; the program's exit status is returned.
#
# Usage: scripts/xvfb-session.sh PROGRAM [ARGS...]
set -uo pipefail

[ $# -ge 1 ] || { echo "usage: $0 PROGRAM [ARGS...]" >&2; exit 2; }
[ -n "${DISPLAY:-}" ] || { echo "$0: no DISPLAY" >&2; exit 2; }

helpers=()
stop_helpers() {
  local p
  for p in "${helpers[@]}"; do kill -TERM "$p" 2>/dev/null; done
  for p in "${helpers[@]}"; do wait "$p" 2>/dev/null; done
  helpers=()
}
trap stop_helpers EXIT

# Waits up to 3 s for a condition; without xprop it just gives it a moment.
wait_for() {
  if ! command -v xprop >/dev/null; then sleep 0.5; return; fi
  for _ in $(seq 30); do "$@" >/dev/null 2>&1 && return; sleep 0.1; done
}

# A grey desktop instead of Xvfb's black one, so the black island shows.
command -v xsetroot >/dev/null && xsetroot -solid '#4a5566'

if command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 &
  helpers+=($!)
  # The tray docks through the window manager's EWMH support.
  wait_for sh -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"
fi
if command -v trayer >/dev/null; then
  trayer --edge bottom --align right --widthtype request --height 24 \
    --transparent false --expand true >/dev/null 2>&1 &
  helpers+=($!)
  # The tray item finds the tray's selection owner at start.
  wait_for xprop -name panel
fi

"$@" &
program=$!
# Pass a stop request on to the program, then wait for it to end.
trap 'kill -TERM "$program" 2>/dev/null' INT TERM HUP
status=0
while :; do
  wait "$program"
  status=$?
  kill -0 "$program" 2>/dev/null || break
done
exit "$status"
