#!/usr/bin/env bash
# What a running Quillet costs while it sits there counting down a focus.
#
# Usage: bench/idle_cost.sh [path/to/quillet] [hidden|open|line|both|companion|all]
#        (defaults: build/quillet, all)
#
# Builds nothing. For each case it starts a private X server (Xvfb), openbox
# and a private session bus, with a throwaway HOME and XDG folders seeded so
# that a 25-minute pomodoro focus is already running when Quillet starts:
#   hidden  the island as it starts: a pill auto-hidden out of sight (the
#           default pill hiding), the pointer far from it, with the mascot
#           chosen: a companion out of sight must cost nothing;
#   open    the pointer rests on the island, so it is revealed and open on
#           the timer panel, counting down in seconds;
#   companion      the pill always shown, the mascot moving in its left ear
#                  (a new user's defaults);
#   companion-off  the same with the companion switched off;
#   line    the pill kept in sight with the focus line on (sapphire) and the
#           companion off, under xcompmgr
#           when it is installed: the pulse runs at 30 fps while its spot
#           lies on the grown line and sleeps while it is off it.
# "both" runs hidden and open, "companion" the two companion cases, "all" every case.
# After a settle time it watches the process for a span through /proc and
# prints, per thread (by name and id) and in total:
#   - wakeups per second: voluntary + involuntary context switches,
#   - CPU milliseconds per minute (schedstat run time),
# plus the whole process's CPU (exited threads included), the redraws the
# window system was sent (Qt's painting log, one "Flushing" per flush) and
# peak resident memory. Each case ends with its goal and whether it was met:
#   hidden  at most 0.2 wakeups/s over all threads, 0.5 ms CPU per minute;
#   open    one redraw a second and no more;
#   companion  at most 0.35 s CPU per minute;
#   companion-off  one redraw a second and no more (the countdown's own);
#   line    at most 2 % of one core (1200 ms CPU per minute) over all threads.
# With both companion cases run, a last table sets them side by side. The
# mascot wakes on about half of its frames at 15 a second (the others repeat
# the frame on show), so with it on the program cannot stay near the quiet
# idle: only with the companion off or under Reduce Motion does it.
# Everything it started is stopped by pid on the way out.
# Exit status: 0 when it measured (whether or not a goal was met), non-zero
# only when it could not (missing program or tool, Quillet did not start or
# died during the run).
#
# Knobs: QUILLET_IDLE_SETTLE (s, default 10), QUILLET_IDLE_SPAN (s, default 60).
# The rest of the environment reaches Quillet, so Qt's own switches can be
# compared (QT_XCB_NO_MITSHM=1: each repaint of a region last sent through
# shared memory then costs no round trip to the X server).
set -uo pipefail

quillet=${1:-build/quillet}
cases=${2:-all}
settle=${QUILLET_IDLE_SETTLE:-10}
span=${QUILLET_IDLE_SPAN:-60}

fail() { echo "idle_cost: $*" >&2; exit 2; }

[ -x "$quillet" ] || fail "no executable at $quillet (build the quillet target first)"
quillet=$(cd "$(dirname "$quillet")" && pwd)/$(basename "$quillet")
for tool in Xvfb openbox dbus-daemon xdotool xwininfo; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done
case $cases in
  hidden | open | line | companion-off) ;;
  both) cases="hidden open" ;;
  companion) cases="companion companion-off" ;;
  all) cases="hidden open line companion companion-off" ;;
  *) fail "unknown case '$cases' (hidden, open, line, both, companion or all)" ;;
esac
summary=$(mktemp "${TMPDIR:-/tmp}/quillet-idle-summary.XXXXXX") || fail "no temporary file"

work=""
pids=()
bus_pid=""
stop_all() {
  local p i
  # Newest first: Quillet before the window manager before the server.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill -TERM "${pids[i]}" 2>/dev/null
  done
  for p in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$p" 2>/dev/null
    wait "$p" 2>/dev/null
  done
  pids=()
  [ -n "$bus_pid" ] && kill -TERM "$bus_pid" 2>/dev/null
  bus_pid=""
  [ -n "$work" ] && rm -rf "$work"
  work=""
}
trap 'stop_all; rm -f "$summary"' EXIT
trap 'exit 3' INT TERM

# One line per live thread: tid, name, switches (voluntary + involuntary),
# run time in ns.
thread_sample() {
  local pid=$1 t tid name vol invol run
  for t in /proc/"$pid"/task/*; do
    tid=${t##*/}
    name=$(<"$t/comm") 2>/dev/null || continue
    vol=$(awk '/^voluntary_ctxt_switches:/ {print $2}' "$t/status" 2>/dev/null) || continue
    invol=$(awk '/^nonvoluntary_ctxt_switches:/ {print $2}' "$t/status" 2>/dev/null) || continue
    read -r run _ <"$t/schedstat" 2>/dev/null || continue
    printf '%s\t%s\t%s\t%s\n' "$tid" "${name// /_}" $(( ${vol:-0} + ${invol:-0} )) "${run:-0}"
  done
}

# utime + stime of the whole process in clock ticks (ended threads included).
process_ticks() {
  local rest f
  rest=$(<"/proc/$1/stat") || return 1
  rest=${rest##*) }
  read -r -a f <<<"$rest"
  echo $(( f[11] + f[12] ))
}

run_case() {
  local which=$1
  work=$(mktemp -d "${TMPDIR:-/tmp}/quillet-idle.XXXXXX") || fail "no temporary folder"
  export HOME="$work/home"
  export XDG_CONFIG_HOME="$work/config"
  export XDG_DATA_HOME="$work/data"
  export XDG_CACHE_HOME="$work/cache"
  export XDG_STATE_HOME="$work/state"
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -p "$HOME" "$XDG_CONFIG_HOME/Quillet" "$XDG_DATA_HOME/Quillet" "$XDG_CACHE_HOME" "$XDG_STATE_HOME"
  mkdir -m 700 -p "$XDG_RUNTIME_DIR"
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM

  # Pomodoro mode, intro already seen. The pill hiding is left at its
  # default (hidden) but for the companion and line cases, which keep it shown.
  local hiding="" chosen="companion=quillet
companionOn=true"
  case $which in
    companion) hiding="pillHiding=show" ;;
    companion-off) hiding="pillHiding=show"; chosen="companionOn=false" ;;
    line) hiding="pillHiding=show
focusLineOn=true"; chosen="companionOn=false" ;;
  esac
  cat >"$XDG_CONFIG_HOME/Quillet/Quillet.conf" <<EOF
[General]
breakMode=pomodoro
introState=done
welcomeSeen=true
$chosen
$hiding
EOF

  # A focus started now that ends in 25 minutes. Dates count seconds from
  # 2001-01-01 00:00:00 UTC.
  local now
  now=$(( $(date +%s) - 978307200 ))
  cat >"$XDG_DATA_HOME/Quillet/timer-state.json" <<EOF
{"version": 1, "savedAt": $now, "phase": "focus", "round": 1,
 "status": "running", "length": 1500, "endsAt": $(( now + 1500 )),
 "focusStartedAt": $now, "focusGoal": 1500, "lastMinuteSent": false}
EOF

  # Private X server; it writes its display number once it is ready.
  local fifo="$work/displayfd" display
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$fifo" >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  read -r -t 15 display <"$fifo" || fail "Xvfb did not start: $(tail -n 3 "$work/xvfb.log")"
  export DISPLAY=":$display"

  local bus
  bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || fail "no session bus"
  DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
  bus_pid=$(sed -n 2p <<<"$bus")
  export DBUS_SESSION_BUS_ADDRESS

  openbox >"$work/openbox.log" 2>&1 &
  pids+=($!)
  if [ "$which" = line ] && command -v xcompmgr >/dev/null; then
    xcompmgr >"$work/xcompmgr.log" 2>&1 &
    pids+=($!)
  fi
  sleep 1

  # Far from the island: the bottom left corner.
  xdotool mousemove 5 1075

  # Qt logs each flush of a widget's backing store to the window system.
  QT_LOGGING_RULES="qt.widgets.painting=true" "$quillet" >"$work/quillet.log" 2>&1 &
  local pid=$!
  pids+=("$pid")

  if [ "$which" = open ]; then
    # Once the island's window is up, rest the pointer on it: it is
    # revealed and opens on the timer panel.
    local up=""
    for _ in $(seq 100); do
      [[ $(xwininfo -root -tree 2>/dev/null) == *'("quillet" "Quillet")'* ]] && { up=1; break; }
      sleep 0.2
    done
    [ -n "$up" ] || fail "the island's window did not come up"
    sleep 1
    xdotool mousemove 960 1
    sleep 0.5
    xdotool mousemove 960 12
  fi

  sleep "$settle"
  kill -0 "$pid" 2>/dev/null || { cat "$work/quillet.log" >&2; fail "quillet ended during the settle time"; }

  local hz before after ticks0 ticks1 t0 t1 flush0 flush1 hwm
  hz=$(getconf CLK_TCK)
  flush0=$(grep -c "Flushing top level" "$work/quillet.log")
  ticks0=$(process_ticks "$pid") || fail "cannot read /proc/$pid/stat"
  before=$(thread_sample "$pid")
  t0=$(date +%s.%N)
  sleep "$span"
  kill -0 "$pid" 2>/dev/null || { cat "$work/quillet.log" >&2; fail "quillet ended during the measurement"; }
  after=$(thread_sample "$pid")
  t1=$(date +%s.%N)
  ticks1=$(process_ticks "$pid") || fail "cannot read /proc/$pid/stat"
  flush1=$(grep -c "Flushing top level" "$work/quillet.log")
  hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
  # Shows the seeded focus was taken up and still counts (the file is
  # rewritten on each change of the timer).
  local state
  state=$(tr -d ' \n' <"$XDG_DATA_HOME/Quillet/timer-state.json" 2>/dev/null |
    sed -n 's/.*"phase":"\([a-zA-Z]*\)".*"status":"\([a-z]*\)".*/\1 \2/p' | head -n 1)

  awk -v which="$which" -v t0="$t0" -v t1="$t1" -v hz="$hz" -v c0="$ticks0" -v c1="$ticks1" \
      -v f0="$flush0" -v f1="$flush1" -v hwm="$hwm" -v q="$quillet" -v state="${state:-unknown}" \
      -v summary="$summary" '
    BEGIN { FS = "\t" }
    FNR == NR { sw0[$1] = $3; run0[$1] = $4; next }
    { tid[++n] = $1; name[$1] = $2; sw[$1] = $3 - ($1 in sw0 ? sw0[$1] : 0); run[$1] = $4 - ($1 in run0 ? run0[$1] : 0) }
    END {
      dt = t1 - t0
      if (which == "open") title = "island open, counting in seconds"
      else if (which == "companion") title = "pill shown, the mascot moving in its ear"
      else if (which == "companion-off") title = "pill shown, companion off"
      else if (which == "line") title = "focus line shown, companion off"
      else title = "island hidden (default pill hiding), the mascot chosen"
      printf "Quillet idle cost: running 25-minute focus, %s\n", title
      printf "  program %s, measured over %.1f s after the settle time\n", q, dt
      printf "  timer state file: %s\n", state
      printf "  %-18s %8s %12s %14s\n", "thread", "tid", "wakeups/s", "CPU ms/min"
      tw = 0; tc = 0
      for (i = 1; i <= n; i++) {
        t = tid[i]; w = sw[t] / dt; c = run[t] / 1e6 * 60 / dt
        tw += w; tc += c
        printf "  %-18s %8s %12.2f %14.3f\n", name[t], t, w, c
      }
      printf "  %-18s %8s %12.2f %14.3f\n", "all threads", "", tw, tc
      pc = (c1 - c0) / hz * 1000 * 60 / dt
      printf "  process CPU (ended threads too, tick resolution): %.1f ms/min\n", pc
      redraws = (f1 - f0) / dt
      printf "  redraws flushed to the window system: %d (%.2f per second)\n", f1 - f0, redraws
      printf "  peak RSS (VmHWM): %.1f MB\n", hwm / 1024
      printf "%s\t%.2f\t%.3f\t%.1f\t%.2f\n", which, tw, tc, pc, redraws >> summary
      if (which == "hidden") {
        ok = tw <= 0.2 && tc <= 0.5
        printf "  goal: <= 0.2 wakeups/s and <= 0.5 ms CPU/min over all threads: %s\n", ok ? "met" : "NOT met"
      } else if (which == "companion") {
        ok = tc <= 350
        printf "  goal: <= 0.35 s (350 ms) CPU/min over all threads: %s\n", ok ? "met" : "NOT met"
      } else if (which == "line") {
        ok = tc <= 1200
        printf "  goal: <= 2 %% of one core (1200 ms CPU/min) over all threads: %s\n", ok ? "met" : "NOT met"
      } else {
        ok = redraws >= 0.9 && redraws <= 1.1
        printf "  goal: one redraw a second, no more: %s\n", ok ? "met" : "NOT met"
      }
    }' <(printf '%s\n' "$before") <(printf '%s\n' "$after")
  stop_all
}

for c in $cases; do
  run_case "$c"
done

# The companion on and off, side by side.
if grep -q "^companion	" "$summary" && grep -q "^companion-off	" "$summary"; then
  awk 'BEGIN { FS = "\t" }
    { w[$1] = $2; c[$1] = $3; p[$1] = $4; r[$1] = $5 }
    END {
      printf "Companion on and off (pill shown, running focus)\n"
      printf "  %-26s %14s %14s %14s\n", "", "mascot on", "companion off", "difference"
      printf "  %-26s %14.2f %14.2f %14.2f\n", "wakeups/s, all threads", w["companion"], w["companion-off"], w["companion"] - w["companion-off"]
      printf "  %-26s %14.1f %14.1f %14.1f\n", "CPU ms/min, all threads", c["companion"], c["companion-off"], c["companion"] - c["companion-off"]
      printf "  %-26s %14.1f %14.1f %14.1f\n", "process CPU ms/min", p["companion"], p["companion-off"], p["companion"] - p["companion-off"]
      printf "  %-26s %14.2f %14.2f %14.2f\n", "redraws/s", r["companion"], r["companion-off"], r["companion"] - r["companion-off"]
    }' "$summary"
fi
exit 0
