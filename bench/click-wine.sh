#!/usr/bin/env bash
# A click on a purpose under Wine on Xvfb, as a user meets it: the stand-in
# host in front, a mouse click on a purpose that activates the tool, six
# clicks in turn on two purposes, half a second apart. For each key wait
# (0.2, 0.02 and 0.001 s) the time from each click to the host's first key and
# to the values taken; then the same with the host's dialog left open (the
# time from the old dialog's closing to the first key of the new one's
# opening); then the CPU the tool uses while it waits for a dialog that does
# not come. Each figure with its goal. The host's log and the tool's trace of
# every run stay in WORKDIR.
# With --fidelity WAIT WORKERS instead: 100 clicks alternating the two
# purposes at that key wait, with `stress` running WORKERS workers meanwhile;
# how many the host took right.
#   click-wine.sh HOSTSIM_EXE TOOL_EXE RECTS_EXE WORKDIR [--fidelity WAIT WORKERS]
set -euo pipefail
hostsim=$1 tool=$2 rects_exe=$3 work=$4
mode=latency
if [ "${5:-}" = --fidelity ]; then mode=fidelity fid_wait=$6 fid_workers=$7; fi
source "$(dirname "$0")/../scripts/lib/wine.sh"
trap wine_stop EXIT
xvfb_start "$work"
wine_env "$work/prefix"
wine_prefix_ready
wine_no_window_manager
export WINEDEBUG=${DEBUGW:-$WINEDEBUG}
export TOLVAR_TRACE=1
drawing='C:\作図\plan-7.jww'
clicks=6

now() { echo "$EPOCHREALTIME"; }
tool_shown() { xdotool search --onlyvisible --name 'Tolvar－線属性' >/dev/null 2>&1; }
took_count() { grep -c ' took ' "$1" 2>/dev/null || true; }
wait_took() { # log count
  for _ in $(seq 600); do [ "$(took_count "$1")" -ge "$2" ] && return 0; sleep 0.05; done
  echo "the host took nothing after click $2" >&2
  return 1
}
# The screen rectangle "L T R B" of a line of tolvar-rects: 'item 0'.
rect_of() {
  wine "$rects_exe" 'Tolvar－線属性' | tr -d '\r' |
    awk -v key="$1" '{ n = split(key, k, " "); ok = 1; for (i = 1; i <= n; i++) if ($i != k[i]) ok = 0 }
      ok { print $(n + 1), $(n + 2), $(n + 3), $(n + 4); exit }'
}

# Lays out a folder with the tool and two purposes at key wait $2, starts the
# host (options after $2) and waits for the tool's window. Sets host_pid,
# log, item_x and item_y.
start() { # folder wait hostsim-options...
  local folder=$1 wait=$2
  shift 2
  rm -rf "$folder" && mkdir -p "$folder"
  cp "$tool" "$folder/tolvar.exe"
  printf '\xEF\xBB\xBF440\r\n20\r\n260\r\n330\r\n%s\r\n80\r\n48\r\n48\r\n48\r\n2\r\n外壁\r\n3\r\n2\r\n50\r\n寸法\r\n101\r\n5\r\n-1\r\n' \
    "$wait" >"$folder/tolvar.dat"
  log="$folder/host.log"
  wine "$hostsim" --times --log "$(wine_path "$log")" --drawing "$drawing" --colour1 "$@" \
    --start "$(wine_path "$folder/tolvar.exe")" &
  host_pid=$!
  for _ in $(seq 600); do tool_shown && break; sleep 0.1; done
  tool_shown || { echo "the tool's window never showed" >&2; return 1; }
  sleep 1
  local l t r b
  read -r l t r b < <(rect_of 'item 0')
  item_x=$((l + 30)) item_y[0]=$(((t + b) / 2))
  read -r l t r b < <(rect_of 'item 1')
  item_y[1]=$(((t + b) / 2))
}
stop() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  wait "$host_pid" 2>/dev/null || true
}

# The host's first key-down after time $2, and its first "took" after it, as
# seconds after $2: "FIRST TAKEN".
latencies() { # log time
  awk -v t="$2" '$1 > t && $2 == "key" && $4 == "down" && !k { k = $1 - t }
    $1 > t && $2 == "took" && !d { d = $1 - t } END { printf "%.3f %.3f\n", k, d }' "$1"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
max() { sort -n | tail -n 1; }

# Fidelity: 100 clicks alternating the two purposes at key wait $1, with
# `stress` running $2 workers meanwhile (0 for none); prints how many the
# host took right, and the wrong or missing ones.
fidelity() { # wait workers
  local wait=$1 workers=$2 right=0 stress_pid="" k want got
  start "$work/fidelity-$wait-$workers" "$wait"
  if [ "$workers" -gt 0 ]; then
    stress --cpu "$workers" >/dev/null 2>&1 &
    stress_pid=$!
    sleep 2
  fi
  local values=('took colour=3 type=2 width=50' 'took colour=101 type=5 width=-1')
  for k in $(seq 0 99); do
    xdotool mousemove "$item_x" "${item_y[$((k % 2))]}" click 1
    if ! wait_took "$log" $((k + 1)) 2>/dev/null; then
      echo "  click $((k + 1)): the host took nothing" >&2
      break
    fi
    want=${values[$((k % 2))]}
    got=$(grep ' took ' "$log" | sed -n "$((k + 1))p" | cut -d' ' -f2-)
    if [ "$got" = "$want" ]; then right=$((right + 1)); else echo "  click $((k + 1)): $got" >&2; fi
    sleep 0.2
  done
  [ -n "$stress_pid" ] && kill "$stress_pid" 2>/dev/null && pkill -P "$stress_pid" 2>/dev/null
  [ -n "$stress_pid" ] && { pkill -x stress 2>/dev/null || true; }
  stop
  echo "$right"
}
# The latency figures.
latency() {
declare -A first taken
  for wait in 0.2 0.02 0.001; do
    start "$work/clicks-$wait" "$wait"
    : >"$work/clicks-$wait/latencies"
    for k in $(seq 0 $((clicks - 1))); do
      t=$(now)
      xdotool mousemove "$item_x" "${item_y[$((k % 2))]}" click 1
      wait_took "$log" $((k + 1))
      latencies "$log" "$t" >>"$work/clicks-$wait/latencies"
      sleep 0.5
    done
    stop
    first[$wait]=$(cut -d' ' -f1 "$work/clicks-$wait/latencies" | tr '\n' ' ')
    taken[$wait]=$(cut -d' ' -f2 "$work/clicks-$wait/latencies" | tr '\n' ' ')
  done
  
  echo "a click on a purpose under Wine, $clicks clicks half a second apart (s after the click):"
  for wait in 0.2 0.02 0.001; do
    printf '  wait %-5s first key: %s\n' "$wait" "${first[$wait]}"
    printf '  %-10s values taken: %s\n' "" "${taken[$wait]}"
  done
  worst_first=$(for w in 0.2 0.02 0.001; do tr ' ' '\n' <<<"${first[$w]}" | grep .; done | max)
  taken_002=$(tr ' ' '\n' <<<"${taken[0.02]}" | grep . | median)
  awk -v f="$worst_first" -v d="$taken_002" 'BEGIN {
    printf "first key, slowest of all clicks    %.3f s  (goal <= 0.15: %s)\n", f, f <= 0.15 ? "met" : "not met"
    printf "values taken at 0.02 s, median      %.3f s  (goal <= 0.7: %s)\n", d, d <= 0.7 ? "met" : "not met" }'
}

if [ "$mode" = fidelity ]; then
  echo "fidelity at $fid_wait s with $fid_workers stress workers: $(fidelity "$fid_wait" "$fid_workers")/100 right"
else
  latency
fi
