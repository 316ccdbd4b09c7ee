#!/usr/bin/env bash
# A click on a purpose under Wine on Xvfb, as a user meets it: the stand-in
# host in front, a mouse click on a purpose that activates the tool, six
# clicks in turn on two purposes, half a second apart. Measured for each key
# wait (0.2, 0.02 and 0.001 s):
#  - from each click to the host's first key and to its values taken;
#  - with the host's dialog left open (opened by hand with Alt+S, C before
#    each click): from the old dialog's closing to the first key of the new
#    one's opening, and whether the tool saw the host's main window in front
#    before it;
#  - the processor time the tool uses while it waits for a dialog that does
#    not come (a host that opens none), as a share of one processor.
# Each figure with its goal. The host's logs and the tool's traces of every
# run stay in WORKDIR.
# With --fidelity WAIT WORKERS instead: 100 clicks alternating the two
# purposes at that key wait, with `stress` running WORKERS workers meanwhile;
# how many the host took right.
#   click-wine.sh HOSTSIM_EXE TOOL_EXE RECTS_EXE WORKDIR [--fidelity WAIT WORKERS]
set -euo pipefail
hostsim=$1 tool=$2 rects_exe=$3 work=$4
mode=latency
if [ "${5:-}" = --fidelity ]; then mode=fidelity fid_wait=$6 fid_workers=$7; fi
source "$(dirname "$0")/../scripts/lib/wine.sh"
stress_pid=""
stop_stress() {
  [ -n "$stress_pid" ] || return 0
  pkill -P "$stress_pid" 2>/dev/null || true
  kill "$stress_pid" 2>/dev/null || true
  wait "$stress_pid" 2>/dev/null || true
  stress_pid=""
}
cleanup() {
  stop_stress
  wine_stop
}
trap cleanup EXIT
xvfb_start "$work"
wine_env "$work/prefix"
wine_prefix_ready
wine_no_window_manager
export TOLVAR_TRACE=1
drawing='C:\作図\plan-7.jww'
clicks=6
waits=(0.2 0.02 0.001)

now() { echo "$EPOCHREALTIME"; }
tool_shown() { xdotool search --onlyvisible --name 'Tolvar－線属性' >/dev/null 2>&1; }
count_of() { grep -c " $2" "$1" 2>/dev/null || true; }
wait_count() { # log what count
  for _ in $(seq 600); do [ "$(count_of "$1" "$2")" -ge "$3" ] && return 0; sleep 0.05; done
  return 1
}
# The screen rectangle "L T R B" of a line of tolvar-rects: 'item 0'.
rect_of() {
  wine "$rects_exe" 'Tolvar－線属性' | tr -d '\r' |
    awk -v key="$1" '{ n = split(key, k, " "); ok = 1; for (i = 1; i <= n; i++) if ($i != k[i]) ok = 0 }
      ok { print $(n + 1), $(n + 2), $(n + 3), $(n + 4); exit }'
}

# Lays out a folder with the tool and two purposes at key wait $2, starts the
# host (options after $2), which starts the tool, and waits for the tool's
# window. Sets host_pid, log, trace, item_x and item_y.
start() { # folder wait hostsim-options...
  local folder=$1 wait=$2 l t r b
  shift 2
  rm -rf "$folder" && mkdir -p "$folder"
  cp "$tool" "$folder/tolvar.exe"
  printf '\xEF\xBB\xBF440\r\n20\r\n260\r\n330\r\n%s\r\n80\r\n48\r\n48\r\n48\r\n2\r\n外壁\r\n3\r\n2\r\n50\r\n寸法\r\n101\r\n5\r\n-1\r\n' \
    "$wait" >"$folder/tolvar.dat"
  log="$folder/host.log" trace="$folder/tolvar.log"
  wine "$hostsim" --times --log "$(wine_path "$log")" --drawing "$drawing" --colour1 "$@" \
    --start "$(wine_path "$folder/tolvar.exe")" &
  host_pid=$!
  for _ in $(seq 600); do tool_shown && break; sleep 0.1; done
  tool_shown || { echo "the tool's window never showed" >&2; return 1; }
  sleep 1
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
click_item() { xdotool mousemove "$item_x" "${item_y[$(($1 % 2))]}" click 1; }

# The host's first key-down after time $2 and its first "took" after it, as
# seconds after $2: "FIRST TAKEN".
latencies() { # log time
  awk -v t="$2" '$1 > t && $2 == "key" && $4 == "down" && !k { k = $1 - t }
    $1 > t && $2 == "took" && !d { d = $1 - t } END { printf "%.3f %.3f\n", k, d }' "$1"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
largest() { sort -n | tail -n 1; }
column() { cut -d' ' -f"$1" "$2" | tr '\n' ' '; }

# Six clicks at each key wait, the host in front before each (its dialog
# gives it the front back as it closes).
clicks_as_a_user_makes_them() {
  local wait k t
  for wait in "${waits[@]}"; do
    start "$work/clicks-$wait" "$wait"
    : >"$work/clicks-$wait.figures"
    for k in $(seq 0 $((clicks - 1))); do
      t=$(now)
      click_item "$k"
      wait_count "$log" took $((k + 1)) || { echo "click $((k + 1)): the host took nothing" >&2; return 1; }
      latencies "$log" "$t" >>"$work/clicks-$wait.figures"
      sleep 0.5
    done
    stop
  done
}

# The host's dialog opened by hand before each click (the host's window
# clicked, then Alt+S, C typed into it): from the old dialog's closing to
# the first key-down after it, "SECONDS IN-FRONT-FIRST" (1 when the tool saw
# the host's main window in front before that key).
clicks_with_the_dialog_left_open() {
  local wait k closed first seen
  for wait in "${waits[@]}"; do
    start "$work/left-open-$wait" "$wait"
    : >"$work/left-open-$wait.figures"
    for k in $(seq 0 $((clicks - 1))); do
      xdotool mousemove 200 60 click 1
      sleep 0.3
      xdotool key alt+s c
      wait_count "$log" 'dialog open' $((2 * k + 1)) || { echo "the dialog did not open by hand" >&2; return 1; }
      sleep 0.3
      click_item "$k"
      # The dialog left open takes the click's Enter, the new one its keys.
      wait_count "$log" took $((2 * k + 2)) || { echo "click $((k + 1)): the host took nothing" >&2; return 1; }
      sleep 0.5
      closed=$(grep ' dialog closed' "$log" | sed -n "$((2 * k + 1))p" | cut -d' ' -f1)
      first=$(awk -v t="$closed" '$1 > t && $2 == "key" && $4 == "down" { print $1; exit }' "$log")
      seen=$(awk -v t="$first" '$1 <= t && / front: in front / { s = 1 } $1 <= t && / send @SC / { s = 0 }
        END { print s + 0 }' "$trace")
      awk -v a="$closed" -v b="$first" -v s="$seen" 'BEGIN { printf "%.3f %d\n", b - a, s }' \
        >>"$work/left-open-$wait.figures"
    done
    stop
  done
}

# The tool's processor time over two seconds while it waits for a dialog
# that does not come, as a share of one processor; Esc then ends the wait.
cpu_waiting_for_no_dialog() {
  local pid before after t0 t1 ticks
  start "$work/no-dialog" 0.02 --no-dialog
  click_item 0
  sleep 1
  pid=$(pgrep -f '^[A-Z]:.*tolvar\.exe$' | head -n 1)
  ticks=$(getconf CLK_TCK)
  before=$(awk '{ print $14 + $15 }' "/proc/$pid/stat") t0=$(now)
  sleep 2
  after=$(awk '{ print $14 + $15 }' "/proc/$pid/stat") t1=$(now)
  grep -q 'dialog: waiting' "$trace" && ! grep -q 'click: done' "$trace" ||
    { echo "the tool was not waiting for the dialog" >&2; return 1; }
  xdotool mousemove 200 60 keydown Escape
  sleep 0.5
  xdotool keyup Escape
  awk -v a="$before" -v b="$after" -v t0="$t0" -v t1="$t1" -v hz="$ticks" \
    'BEGIN { printf "%.1f\n", 100 * (b - a) / hz / (t1 - t0) }' >"$work/no-dialog.figures"
  stop
}

latency_figures() {
  clicks_as_a_user_makes_them
  clicks_with_the_dialog_left_open
  cpu_waiting_for_no_dialog
  local wait
  echo "a click on a purpose under Wine, $clicks clicks half a second apart (s after each click):"
  for wait in "${waits[@]}"; do
    printf '  wait %-5s  first key    %s\n' "$wait" "$(column 1 "$work/clicks-$wait.figures")"
    printf '               values taken %s\n' "$(column 2 "$work/clicks-$wait.figures")"
  done
  echo "with the host's dialog left open (s from the old dialog's closing to the new one's first key):"
  for wait in "${waits[@]}"; do
    printf '  wait %-5s  %s  (main window seen in front first: %s of %s)\n' "$wait" \
      "$(column 1 "$work/left-open-$wait.figures")" \
      "$(awk '{ s += $2 } END { print s }' "$work/left-open-$wait.figures")" "$clicks"
  done
  # The Part's own wait comes before the first group of keys: what the tool
  # adds to the click is the first key's time less that wait.
  local added taken left cpu
  added=$(for wait in "${waits[@]}"; do
    awk -v w="$wait" '{ print $1 - w }' "$work/clicks-$wait.figures"
  done | largest)
  taken=$(cut -d' ' -f2 "$work/clicks-0.02.figures" | median)
  left=$(for wait in "${waits[@]}"; do
    awk -v w="$wait" '{ print $1 - w }' "$work/left-open-$wait.figures"
  done | largest)
  cpu=$(cat "$work/no-dialog.figures")
  awk -v a="$added" -v d="$taken" -v l="$left" -v c="$cpu" 'BEGIN {
    printf "first key after the wait before it, slowest click     %.3f s  (goal <= 0.15: %s)\n", a, a <= 0.15 ? "met" : "not met"
    printf "values taken at a wait of 0.02 s, median              %.3f s  (goal <= 0.7: %s)\n", d, d <= 0.7 ? "met" : "not met"
    printf "dialog left open: first key after the wait, slowest   %.3f s  (goal <= 0.15: %s)\n", l, l <= 0.15 ? "met" : "not met"
    printf "processor while waiting for a dialog that never comes %.1f %%  (goal < 5: %s)\n", c, c < 5 ? "met" : "not met" }'
}

# 100 clicks alternating the two purposes; prints how many the host took
# right, and each one it took wrong or not at all on standard error.
fidelity() { # wait workers
  local wait=$1 workers=$2 right=0 k got
  local values=('took colour=3 type=2 width=50' 'took colour=101 type=5 width=-1')
  start "$work/fidelity-$wait-$workers" "$wait"
  if [ "$workers" -gt 0 ]; then
    stress --cpu "$workers" >/dev/null 2>&1 &
    stress_pid=$!
    sleep 2
  fi
  for k in $(seq 0 99); do
    click_item "$k"
    if ! wait_count "$log" took $((k + 1)); then
      echo "  click $((k + 1)): the host took nothing" >&2
      break
    fi
    got=$(grep ' took ' "$log" | sed -n "$((k + 1))p" | cut -d' ' -f2-)
    if [ "$got" = "${values[$((k % 2))]}" ]; then right=$((right + 1)); else echo "  click $((k + 1)): $got" >&2; fi
    sleep 0.2
  done
  stop_stress
  stop
  echo "$right"
}

if [ "$mode" = fidelity ]; then
  echo "100 clicks at a key wait of $fid_wait s with $fid_workers stress workers: $(fidelity "$fid_wait" "$fid_workers")/100 right"
else
  latency_figures
fi
