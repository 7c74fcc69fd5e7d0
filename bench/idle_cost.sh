#!/usr/bin/env bash
# What a running Quillet costs while it sits there counting down a focus.
#
# Usage: bench/idle_cost.sh [path/to/quillet]     (default: build/quillet)
#
# Builds nothing. Starts a private X server (Xvfb), openbox and a private
# session bus, with a throwaway HOME and XDG folders seeded so that a
# 25-minute pomodoro focus is already running when Quillet starts. After a
# 10 s settle it watches the process for 60 s through /proc and prints:
#   - CPU time (user + system, all threads, exited ones included),
#   - voluntary context switches per second, summed over all threads
#     (a fair count of wakeups),
#   - peak resident memory (VmHWM).
# Everything it started is stopped by pid on the way out.
# Exit status: 0 when it measured, non-zero only when it could not
# (missing program or tool, Quillet did not start or died during the run).
#
# Knobs: QUILLET_IDLE_SETTLE (s, default 10), QUILLET_IDLE_SPAN (s, default 60).
set -uo pipefail

quillet=${1:-build/quillet}
settle=${QUILLET_IDLE_SETTLE:-10}
span=${QUILLET_IDLE_SPAN:-60}

fail() { echo "idle_cost: $*" >&2; exit 2; }

[ -x "$quillet" ] || fail "no executable at $quillet (build the quillet target first)"
quillet=$(cd "$(dirname "$quillet")" && pwd)/$(basename "$quillet")
for tool in Xvfb openbox dbus-daemon; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/quillet-idle.XXXXXX") || fail "no temporary folder"
pids=()
bus_pid=""
cleanup() {
  local p
  # Newest first: Quillet before the window manager before the server.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    p=${pids[i]}
    kill -TERM "$p" 2>/dev/null
  done
  for p in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$p" 2>/dev/null
    wait "$p" 2>/dev/null
  done
  [ -n "$bus_pid" ] && kill -TERM "$bus_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 3' INT TERM

export HOME="$work/home"
export XDG_CONFIG_HOME="$work/config"
export XDG_DATA_HOME="$work/data"
export XDG_CACHE_HOME="$work/cache"
export XDG_STATE_HOME="$work/state"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME/Quillet" "$XDG_DATA_HOME/Quillet" "$XDG_CACHE_HOME" "$XDG_STATE_HOME"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

# Pomodoro mode, intro already seen.
cat >"$XDG_CONFIG_HOME/Quillet/Quillet.conf" <<'EOF'
[General]
breakMode=pomodoro
introState=done
EOF

# A focus started now that ends in 25 minutes. Dates count seconds from
# 2001-01-01 00:00:00 UTC.
now=$(( $(date +%s) - 978307200 ))
cat >"$XDG_DATA_HOME/Quillet/timer-state.json" <<EOF
{"version": 1, "savedAt": $now, "phase": "focus", "round": 1,
 "status": "running", "length": 1500, "endsAt": $(( now + 1500 )),
 "focusStartedAt": $now, "focusGoal": 1500, "lastMinuteSent": false}
EOF

# Private X server; it writes its display number once it is ready.
fifo="$work/displayfd"
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$fifo" >"$work/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 15 display <"$fifo" || fail "Xvfb did not start: $(tail -n 3 "$work/xvfb.log")"
export DISPLAY=":$display"

# Private session bus.
bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || fail "no session bus"
DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
bus_pid=$(sed -n 2p <<<"$bus")
export DBUS_SESSION_BUS_ADDRESS

openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 1

"$quillet" >"$work/quillet.log" 2>&1 &
pid=$!
pids+=("$pid")

sleep "$settle"
kill -0 "$pid" 2>/dev/null || { cat "$work/quillet.log" >&2; fail "quillet ended during the settle time"; }

# utime + stime in clock ticks; /proc/PID/stat includes threads that ended.
cpu_ticks() {
  local rest
  rest=$(<"/proc/$pid/stat") || return 1
  rest=${rest##*) }
  # Fields after the name: state is 3rd overall, utime 14th, stime 15th.
  read -r -a f <<<"$rest"
  echo $(( f[11] + f[12] ))
}
# Voluntary switches of the threads alive now.
voluntary_switches() {
  local total=0 t n
  for t in /proc/"$pid"/task/*/status; do
    n=$(awk '/^voluntary_ctxt_switches:/ {print $2}' "$t" 2>/dev/null) || continue
    total=$(( total + ${n:-0} ))
  done
  echo "$total"
}
thread_count() { ls "/proc/$pid/task" 2>/dev/null | wc -l; }

hz=$(getconf CLK_TCK)
cpu0=$(cpu_ticks) || fail "cannot read /proc/$pid/stat"
sw0=$(voluntary_switches)
threads0=$(thread_count)
t0=$(date +%s.%N)
sleep "$span"
kill -0 "$pid" 2>/dev/null || { cat "$work/quillet.log" >&2; fail "quillet ended during the measurement"; }
cpu1=$(cpu_ticks) || fail "cannot read /proc/$pid/stat"
sw1=$(voluntary_switches)
threads1=$(thread_count)
t1=$(date +%s.%N)
hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
# Shows the seeded focus was taken up (the file is rewritten on each change).
state=$(tr -d ' \n' <"$XDG_DATA_HOME/Quillet/timer-state.json" 2>/dev/null |
  sed -n 's/.*"phase":"\([a-zA-Z]*\)".*"status":"\([a-z]*\)".*/\1 \2/p; s/.*"status":"\([a-z]*\)".*"phase":"\([a-zA-Z]*\)".*/\2 \1/p' | head -n 1)

awk -v c0="$cpu0" -v c1="$cpu1" -v hz="$hz" -v s0="$sw0" -v s1="$sw1" \
    -v t0="$t0" -v t1="$t1" -v hwm="$hwm" -v rss="$rss" \
    -v th0="$threads0" -v th1="$threads1" -v q="$quillet" -v state="${state:-unknown}" 'BEGIN {
  dt = t1 - t0; cpu = (c1 - c0) / hz
  printf "Quillet idle cost (running 25-minute focus, Xvfb + openbox)\n"
  printf "  program               %s\n", q
  printf "  timer state file      %s\n", state
  printf "  measured over         %.1f s (after the settle time)\n", dt
  printf "  CPU time              %.2f s  (%.3f s per minute, %.2f%% of one core)\n", cpu, cpu * 60 / dt, 100 * cpu / dt
  printf "  voluntary switches    %d  (%.2f per second, all threads)\n", s1 - s0, (s1 - s0) / dt
  printf "  threads               %d at start, %d at end\n", th0, th1
  printf "  peak RSS (VmHWM)      %.1f MB  (now %.1f MB)\n", hwm / 1024, rss / 1024
}'
exit 0
