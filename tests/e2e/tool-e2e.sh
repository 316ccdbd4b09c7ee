#!/usr/bin/env bash
# End to end under Wine on Xvfb: the stand-in host starts the tool as the host
# does; a real mouse click on a purpose in the list must make the host
# receive exactly that purpose's keys and take its values. Then a cell is
# edited with the keyboard, the first tab is brought back with Ctrl+Tab (the
# list rebuild normalises the value), the same purpose is clicked again, and
# the tool is closed with its OK button: the settings file must hold the
# normalised table. A screenshot of the tool is kept beside the logs.
#   tool-e2e.sh HOSTSIM_EXE TOOL_EXE KEYS_EXE WORKDIR
set -euo pipefail
hostsim=$1 tool=$2 e2e_keys_exe=$3 work=$4
source "$(dirname "$0")/wine-desktop.sh"
e2e_start "$work"
run="$work/run"
rm -rf "$run" && mkdir -p "$run"
cp "$tool" "$run/tolvar.exe"
drawing='C:\作図\plan-7.jww'
# The tool's window at 440, 20; two purposes.
printf '\xEF\xBB\xBF440\r\n20\r\n260\r\n330\r\n0.02\r\n80\r\n48\r\n48\r\n48\r\n2\r\n外壁\r\n3\r\n2\r\n50\r\n寸法\r\n101\r\n5\r\n-1\r\n' \
  >"$run/tolvar.dat"
fail() { echo "FAIL $*"; grep -v '^key ' "$run/host.log" 2>/dev/null || true; exit 1; }

wait_for() {  # pattern file seconds
  for _ in $(seq $((${3} * 10))); do grep -q "$1" "$2" 2>/dev/null && return 0; sleep 0.1; done
  return 1
}

start=$(date +%s.%N)
timeout 120 wine "$hostsim" --log "$(e2e_winpath "$run/host.log")" --drawing "$drawing" --colour1 \
  --start "$(e2e_winpath "$run/tolvar.exe")" &
host_pid=$!
window=$(timeout 60 xdotool search --sync --name 'Tolvar－線属性' | head -n1) || fail "the tool's window never showed"
shown=$(date +%s.%N)
echo "tool window shown $(awk -v a="$start" -v b="$shown" 'BEGIN { printf "%.2f", b - a }') s after the host started"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"   # X, Y, WIDTH, HEIGHT of the client area
# The first item of the list: the tabs take about 24 pixels, an item 16.
click_item() { xdotool mousemove $((X + 40)) $((Y + 34 + 16 * $1)) click 1; }

lines=$(wc -l <"$run/host.log")
click_item 0
wait_for 'took ' "$run/host.log" 30 || fail "the host took nothing"
sleep 1  # the key-ups after the final Enter
expected="$(events_of main '@SC')
$(events_of dialog '{TAB} ~{TAB}50{TAB}{TAB} {TAB 4} 1{TAB 1} {ENTER}')"
# The key-ups after the final Enter go wherever the focus lands once the
# dialog has closed (the tool's own window, here): they are not compared.
trim_ups() { tac | sed '/^down /,$!d' | tac; }
diff -u <(echo "$expected" | trim_ups) <(events_logged "$run/host.log" $((lines + 1)) | trim_ups) ||
  fail "keys of the first purpose"
grep -qx 'took colour=3 type=2 width=50' "$run/host.log" || fail "values of the first purpose"
echo "ok   a click on a purpose sets the host's line attributes"
sleep 3

# The pauses leave Wine time to move the focus; they are generous so that a
# slow machine passes too.
# The settings tab with Alt+S, the colour cell of the first purpose: 10, then
# back to the list with Ctrl+Tab, which normalises it to -1.
# A click on the panel under the tabs makes the tool the active window again
# (the host took the focus back when its dialog closed).
xdotool mousemove $((X + 150)) $((Y + HEIGHT - 48)) click 1
sleep 0.6
xdotool key alt+s
sleep 1
xdotool mousemove $((X + 10 + 80 + 20)) $((Y + 24 + 89 + 24 + 12)) click 1
# Off the grid, so that its tooltip does not come up under the pointer and
# take the keys that X hands to the window under it.
xdotool mousemove $((X + 200)) $((Y + 60))
sleep 0.6
xdotool type --delay 80 '10'
xdotool key Return
sleep 0.6
import -window root "$work/screenshot.png" 2>/dev/null || true
xdotool key ctrl+Tab
sleep 1
lines=$(wc -l <"$run/host.log")
click_item 0
for _ in $(seq 300); do [ "$(grep -c '^took ' "$run/host.log")" -ge 2 ] && break; sleep 0.1; done
grep -qx 'took colour=-1 type=2 width=50' "$run/host.log" || fail "the edited purpose was not normalised to colour -1"
echo "ok   an edited cell is normalised by the list rebuild"

# OK closes the tool, which saves its settings; the host then ends too.
xdotool mousemove $((X + 40)) $((Y + HEIGHT - 20)) click 1
wait "$host_pid" || true
grep -qx 'exit 0' "$run/host.log" || fail "the tool did not end"
mapfile -t saved < <(tail -c +4 "$run/tolvar.dat" | tr -d '\r')
[ "${saved[9]}" = 2 ] && [ "${saved[10]}" = 外壁 ] && [ "${saved[11]}" = -1 ] && [ "${saved[12]}" = 2 ] &&
  [ "${saved[13]}" = 50 ] && [ "${saved[14]}" = 寸法 ] && [ "${saved[15]}" = 101 ] ||
  fail "settings file: ${saved[*]}"
[ "${saved[4]}" = 0.02 ] || fail "the wait was not kept: ${saved[4]}"
echo "ok   closing saves the normalised table"
echo "all end-to-end cases of the tool passed"
