#!/usr/bin/env bash
# End to end under Wine on Xvfb: the stand-in host starts the tool as the host
# does; a real mouse click on a purpose in the list must make the host
# receive exactly that purpose's keys and take its values. Back in the tool,
# the list still has the focus: the Down key applies the next purpose. Then
# a cell is typed into without Enter and the first tab is brought back with
# Alt+M (the edit is committed and the list rebuild normalises it), the same
# purpose is clicked again, and the tool is closed with Alt+F4 while another
# cell is being edited: the settings file must hold the normalised table and
# that edit. A screenshot of the tool is kept beside the logs.
# Before that, a Japanese name arrives in a name cell as an input method
# delivers it (a burst of characters to a cell not being edited): the file
# must hold the whole name.
# More starts: the session ended with an edit committed (the file holds it);
# the first End key after a start (the last purpose applied); 100 clicks at a
# key wait of 0.01 s (every purpose taken right); 100,000
# purposes (all saved back); a settings file in a folder where no file can
# be created (the edits saved in place); two windows on one settings file,
# the second opened offset from the first, closing in turn (the one closing
# last asks before overwriting, and No keeps the file).
# Every click goes where tolvar-rects says the control is drawn.
#   tool-e2e.sh HOSTSIM_EXE TOOL_EXE KEYS_EXE RECTS_EXE IMECHARS_EXE WORKDIR
set -euo pipefail
hostsim=$1 tool=$2 e2e_keys_exe=$3 rects_exe=$4 imechars_exe=$5 work=$6
source "$(dirname "$0")/wine-desktop.sh"
e2e_setup "$work" "$hostsim" "$tool" tolvar.exe 'C:\作図\plan-7.jww'
# The tool's window at 440, 20; two purposes.
printf '\xEF\xBB\xBF440\r\n20\r\n260\r\n330\r\n0.02\r\n80\r\n48\r\n48\r\n48\r\n2\r\n外壁\r\n3\r\n2\r\n50\r\n寸法\r\n101\r\n5\r\n-1\r\n' \
  >"$run/tolvar.dat"
fail() { echo "FAIL $*"; e2e_host_said "$run/host.log"; exit 1; }

wait_for() {  # pattern file seconds
  for _ in $(seq $((${3} * 10))); do grep -q "$1" "$2" 2>/dev/null && return 0; sleep 0.1; done
  return 1
}

# Starts the host, which starts the tool in folder $1, and prints how long
# the window took to show; the arguments after $1, when given, are the
# command the host runs under. The host logs to $host_log ($run/host.log
# unless set).
start_tool() {
  local folder=$1 start shown windows
  shift
  windows=$(tool_windows | wc -l)
  start=$(date +%s.%N)
  local e2e_host_as=("$@")
  e2e_host 300 "${host_log:-$run/host.log}" \
    --colour1 --start "$(e2e_winpath "$folder/tolvar.exe")" &
  host_pid=$!
  for _ in $(seq 1200); do [ "$(tool_windows | wc -l)" -gt "$windows" ] && break; sleep 0.1; done
  [ "$(tool_windows | wc -l)" -gt "$windows" ] || fail "the tool's window never showed"
  shown=$(date +%s.%N)
  echo "tool window shown $(awk -v a="$start" -v b="$shown" 'BEGIN { printf "%.2f", b - a }') s after the host started"
  sleep 1
}
tool_windows() { xdotool search --onlyvisible --name 'Tolvar－線属性' 2>/dev/null || true; }
# The screen rectangle "L T R B" of what the tool shows now, by the query's
# line: rect_of 'item 0', rect_of 'cell 1 2', rect_of 'control Button' '(&Y)'.
rect_of() {  # key [text [window title]]
  wine "$rects_exe" "${3:-Tolvar－線属性}" | tr -d '\r' >"$work/rects.txt" ||
    fail "the controls of ${3:-the tool} could not be queried"
  local key=$1 text=${2:-}
  awk -v key="$key" -v text="$text" '
    { n = split(key, k, " "); ok = 1; for (i = 1; i <= n; i++) if ($i != k[i]) ok = 0 }
    ok && (text == "" || index($0, text)) { print $(n + 1), $(n + 2), $(n + 3), $(n + 4); exit }
  ' "$work/rects.txt" | grep . || fail "no $key $text on the screen"
}
click_at() { # L T R B: a click in the middle
  xdotool mousemove $((($1 + $3) / 2)) $((($2 + $4) / 2)) click 1
}
# An item of the list, clicked on its text near the left edge.
click_item() {
  local l t r b
  read -r l t r b < <(rect_of "item $1")
  xdotool mousemove $((l + 30)) $(((t + b) / 2)) click 1
}
# A click on the panel beside the OK button makes the tool the active window
# again (the host takes the focus when its dialog closes).
activate_tool() {
  local l t r b
  read -r l t r b < <(rect_of "control Button" "(&Y)")
  xdotool mousemove $((r + 30)) $(((t + b) / 2)) click 1
  sleep 0.6
}
# A cell of the grid on 設定.
click_cell() { # column row
  local l t r b
  read -r l t r b < <(rect_of "cell $1 $2")
  click_at "$l" "$t" "$r" "$b"
  # Off the grid, onto the tab strip, so that the grid's tooltip does not
  # come up under the pointer and take the keys X hands to the window under it.
  read -r l t r b < <(rect_of "control SysTabControl32")
  xdotool mousemove $((r - 10)) $((t + 5))
  sleep 0.6
}
took() { grep '^took ' "$run/host.log" | sed -n "${1}p"; }
took_count() { grep -c '^took ' "$run/host.log" || true; }
wait_took() { # count
  for _ in $(seq 300); do [ "$(took_count)" -ge "$1" ] && return 0; sleep 0.1; done
  return 1
}
wait_exit() {
  wait "$host_pid" || true
  grep -qx 'exit 0' "$run/host.log" || fail "the tool did not end"
}

start_tool "$run"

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
activate_tool
xdotool key Down
wait_took 2 || fail "the Down key applied nothing: the list has lost the focus"
[ "$(took 2)" = 'took colour=101 type=5 width=-1' ] || fail "Down did not apply the next purpose: $(took 2)"
echo "ok   back in the tool the list has the focus: Down applies the next purpose"
sleep 3

# The settings tab with Alt+S, the colour cell of the first purpose: 10,
# without Enter, then back to the list with Alt+M, which commits the edit and
# normalises it to -1.
activate_tool
xdotool key alt+s
sleep 1
click_cell 1 1
xdotool type --delay 80 '10'
sleep 0.6
import -window root "$work/screenshot.png" 2>/dev/null || true
xdotool key alt+m
sleep 1
click_item 0
wait_took 3 || fail "the host took nothing after the edit"
[ "$(took 3)" = 'took colour=-1 type=2 width=50' ] || fail "the edited purpose was not normalised to colour -1"
echo "ok   an edit ended by Alt+M is committed and normalised by the list rebuild"
sleep 3

# A name typed with the input method: the characters it posts, all at once,
# to the name cell of the first purpose, which is not being edited. Then
# Alt+F4 while the width cell of the second purpose is being edited.
activate_tool
xdotool key alt+s
sleep 1
click_cell 0 1
ime_name='外壁の線（がいへき）'
wine "$imechars_exe" "$ime_name" | tr -d '\r' | grep -qx 'posted to TolvarGrid' ||
  fail "the input method's characters did not go to the grid"
sleep 0.6
click_cell 3 2
xdotool type --delay 80 '77'
sleep 0.6
xdotool key alt+F4
wait_exit
mapfile -t saved < <(tail -c +4 "$run/tolvar.dat" | tr -d '\r')
[ "${saved[10]}" = "$ime_name" ] || fail "the name typed with the input method: ${saved[10]}"
echo "ok   a name from the input method, posted to a cell not being edited, is saved whole"
[ "${saved[9]}" = 2 ] && [ "${saved[11]}" = -1 ] && [ "${saved[12]}" = 2 ] &&
  [ "${saved[13]}" = 50 ] && [ "${saved[14]}" = 寸法 ] && [ "${saved[15]}" = 101 ] &&
  [ "${saved[17]}" = 77 ] || fail "settings file: ${saved[*]}"
[ "${saved[4]}" = 0.02 ] || fail "the wait was not kept: ${saved[4]}"
echo "ok   Alt+F4 during an edit saves the normalised table and the edit"

# The session ends (log-off, shut-down) with an edit committed on screen: the
# settings are saved before the processes go.
start_tool "$run"
activate_tool
xdotool key alt+s
sleep 1
click_cell 2 1
xdotool type --delay 80 '7'
xdotool key Return
sleep 0.6
wineboot --end-session
wait "$host_pid" || true
mapfile -t saved < <(tail -c +4 "$run/tolvar.dat" | tr -d '\r')
[ "${saved[12]}" = 7 ] && [ "${saved[17]}" = 77 ] || fail "the session's edit was lost: ${saved[*]}"
echo "ok   the end of the session saves the edit committed on screen"

# Letters typed after 追加 name the new purpose and press no button: after
# Alt+A, and after a click on 追加, the letters of 下へ (d), 追加 (a) and 削除
# (e), then Enter. Every purpose stays where it was; the new rows hold the
# names typed.
before=$(tail -c +4 "$run/tolvar.dat" | tr -d '\r' | tail -n +11)
count=$(tail -c +4 "$run/tolvar.dat" | tr -d '\r' | sed -n 10p)
start_tool "$run"
activate_tool
xdotool key alt+s
sleep 1
xdotool key alt+a
sleep 0.6
xdotool type --delay 80 dashed
xdotool key Return
sleep 0.6
read -r l t r b < <(rect_of "control Button" "追加")
click_at "$l" "$t" "$r" "$b"
sleep 0.6
xdotool type --delay 80 ude
xdotool key Return
sleep 0.6
[ -z "$(xdotool search --onlyvisible --name '確認' 2>/dev/null)" ] || fail "a letter brought up the delete question"
xdotool key alt+F4
wait_exit
mapfile -t saved < <(tail -c +4 "$run/tolvar.dat" | tr -d '\r')
[ "${saved[9]}" = $((count + 2)) ] || fail "after 追加 and letters the table has ${saved[9]} purposes, not $((count + 2))"
[ "$(printf '%s\n' "${saved[@]:10:$((4 * count))}")" = "$before" ] || fail "a purpose moved or changed: ${saved[*]}"
[ "${saved[$((10 + 4 * count))]}" = dashed ] && [ "${saved[$((14 + 4 * count))]}" = ude ] ||
  fail "the names typed after 追加: ${saved[*]}"
echo "ok   letters typed after Alt+A and after a click on 追加 name the new purpose and press no button"

# 100 clicks at a key wait of 0.01 s, between two purposes: the host takes
# each one right. Keys wait until their window is in front.
clicks="$work/clicks"
rm -rf "$clicks" && mkdir -p "$clicks"
cp "$tool" "$clicks/tolvar.exe"
printf '\xEF\xBB\xBF440\r\n20\r\n260\r\n330\r\n0.01\r\n80\r\n48\r\n48\r\n48\r\n2\r\n外壁\r\n3\r\n2\r\n50\r\n寸法\r\n101\r\n5\r\n-1\r\n' \
  >"$clicks/tolvar.dat"
: >"$run/host.log"
start_tool "$clicks"
declare -a item_y
read -r l t r b < <(rect_of 'item 0')
item_x=$((l + 30)) item_y[0]=$(((t + b) / 2))
read -r l t r b < <(rect_of 'item 1')
item_y[1]=$(((t + b) / 2))
values=('took colour=3 type=2 width=50' 'took colour=101 type=5 width=-1')
# First, while nothing is selected yet, End applies the last purpose.
activate_tool
xdotool key End
wait_took 1 || fail "End applied nothing"
[ "$(took 1)" = "${values[1]}" ] || fail "the first End did not apply the last purpose: $(took 1)"
echo "ok   the first End key applies the last purpose"
sleep 1
clicks_start=$(date +%s.%N)
for k in $(seq 0 99); do
  xdotool mousemove "$item_x" "${item_y[$((k % 2))]}" click 1
  wait_took $((k + 2)) || fail "click $((k + 1)) of 100: the host took nothing"
  [ "$(took $((k + 2)))" = "${values[$((k % 2))]}" ] ||
    fail "click $((k + 1)) of 100 at a wait of 0.01 s: $(took $((k + 2)))"
  sleep 0.2
done
echo "100 clicks took $(awk -v a="$clicks_start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }') s"
sleep 3
activate_tool
xdotool key alt+F4
wait_exit
echo "ok   100 clicks at a key wait of 0.01 s: the host took every purpose right"

# 100,000 purposes: the window shows and answers at once, and every purpose
# is saved back.
many="$work/many"
rm -rf "$many" && mkdir -p "$many"
cp "$tool" "$many/tolvar.exe"
{
  printf '\xEF\xBB\xBF440\r\n20\r\n260\r\n330\r\n0.02\r\n80\r\n48\r\n48\r\n48\r\n100000\r\n'
  awk 'BEGIN { for (k = 0; k < 100000; k++) printf "用途%d\r\n%d\r\n%d\r\n%d\r\n", k, k % 9 + 1, k % 9 + 1, k % 100 }'
} >"$many/tolvar.dat"
purposes() { tail -n +11 "$1" | md5sum; }
before=$(purposes "$many/tolvar.dat")
: >"$run/host.log"
start_tool "$many"
answer_start=$(date +%s.%N)
xdotool key Down
wait_took 1 || fail "the tool with 100,000 purposes did not answer"
echo "with 100,000 purposes the first purpose was applied $(awk -v a="$answer_start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }') s after the Down key"
grep -qx 'took colour=1 type=1 width=0' "$run/host.log" || fail "the first of 100,000 purposes"
sleep 3
activate_tool
xdotool key alt+F4
wait_exit
[ "$(purposes "$many/tolvar.dat")" = "$before" ] || fail "the 100,000 purposes were not all saved back"
echo "ok   100,000 purposes load, answer and are saved back whole"

# A folder where no file can be created, with the settings file writable:
# the save writes the file in place. Root would pass every permission check,
# so the programs run without that capability.
locked="$work/locked"
rm -rf "$locked" && mkdir -p "$locked"
cp "$tool" "$locked/tolvar.exe"
cp "$run/tolvar.dat" "$locked/tolvar.dat"
chmod 666 "$locked/tolvar.dat"
chmod 555 "$locked"
# Wine's server opens the files: it is restarted without the capability too.
# (The host then cannot leave its exchange file there either.)
without_override=()
if [ "$(id -u)" = 0 ]; then
  without_override=(setpriv --inh-caps=-dac_override,-dac_read_search
    --bounding-set=-dac_override,-dac_read_search)
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
fi
: >"$run/host.log"
start_tool "$locked" "${without_override[@]}"
activate_tool
xdotool key alt+s
sleep 1
click_cell 3 1
xdotool type --delay 80 '33'
sleep 0.6
xdotool key alt+F4
wait_exit
chmod 755 "$locked"
mapfile -t saved < <(tail -c +4 "$locked/tolvar.dat" | tr -d '\r')
[ "${saved[13]}" = 33 ] && [ "${saved[17]}" = 77 ] || fail "the settings were not saved in place: ${saved[*]}"
[ "$(ls "$locked")" = "$(printf 'tolvar.dat\ntolvar.exe')" ] || fail "files left: $(ls "$locked")"
echo "ok   in a folder that refuses new files the settings are saved in place"

# Two windows on one settings file. The second opens offset from the first,
# so that the user sees both; it adds a purpose and closes; the first, closed
# last, finds the file saved since it read it and asks. No keeps the file.
two="$work/two"
rm -rf "$two" && mkdir -p "$two"
cp "$tool" "$two/tolvar.exe"
printf '\xEF\xBB\xBF440\r\n20\r\n260\r\n330\r\n0.02\r\n80\r\n48\r\n48\r\n48\r\n1\r\n外壁\r\n3\r\n2\r\n50\r\n' \
  >"$two/tolvar.dat"
host_log="$work/host-first.log" start_tool "$two"
first_pid=$host_pid first=$(tool_windows)
host_log="$work/host-second.log" start_tool "$two"
second_pid=$host_pid second=$(tool_windows | grep -vx "$first")
position() { xdotool getwindowgeometry "$1" | awk '/Position/ { split($2, p, ","); print p[1], p[2] }'; }
read -r x1 y1 < <(position "$first")
read -r x2 y2 < <(position "$second")
[ "$x2" -gt "$x1" ] && [ "$y2" -gt "$y1" ] ||
  fail "the second window opened at $x2,$y2 over the first at $x1,$y1"
echo "ok   a second window on the same file opens offset from the first ($x1,$y1 and $x2,$y2)"
# The second is in front: Alt+S, then Alt+A adds a purpose; Alt+F4 saves.
xdotool mousemove $((x2 + 100)) $((y2 + 10)) click 1
sleep 0.6
xdotool windowfocus "$second"
xdotool key alt+s
sleep 0.6
xdotool key alt+a
sleep 0.6
xdotool key alt+F4
wait "$second_pid" || true
[ "$(sed -n 10p "$two/tolvar.dat" | tr -d '\r')" = 2 ] || fail "the second window did not save its purpose"
saved_by_second=$(md5sum <"$two/tolvar.dat")
# The first window closes last: it asks; No keeps the second's save.
xdotool mousemove $((x1 + 5)) $((y1 + 5)) click 1
sleep 0.6
xdotool windowfocus "$first"
xdotool key alt+F4
timeout 30 xdotool search --sync --onlyvisible --name '確認' >/dev/null ||
  fail "the window closed last did not ask before overwriting"
read -r l t r b < <(rect_of 'control Button' 'いいえ' '確認')
xdotool mousemove $(((l + r) / 2)) $(((t + b) / 2)) click 1
wait "$first_pid" || true
grep -qx 'exit 0' "$work/host-first.log" || fail "the first window did not end"
[ "$(md5sum <"$two/tolvar.dat")" = "$saved_by_second" ] || fail "No did not keep the file as it was"
echo "ok   two windows closing in turn: the one closing last asks, and No keeps the other's save"
echo "all end-to-end cases of the tool passed"
