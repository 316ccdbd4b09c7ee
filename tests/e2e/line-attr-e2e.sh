#!/usr/bin/env bash
# End to end under Wine on Xvfb: the line-attribute click flow, run by
# tolvar-drive as a click in the tool runs it, against the stand-in host.
# For each purpose the host's log must hold, in order, exactly the key events
# of "@SC" (key-downs reaching the main window) and then those of the expected
# key string (key-downs reaching the dialog), as the playback plays them; and
# the dialog must have taken the purpose. The expected strings are the worked
# results of the line-attribute dialog, written out here.
#   line-attr-e2e.sh HOSTSIM_EXE DRIVER_EXE KEYS_EXE WORKDIR
set -euo pipefail
hostsim=$1 driver=$2 e2e_keys_exe=$3 work=$4
source "$(dirname "$0")/wine-desktop.sh"
e2e_setup "$work" "$hostsim" "$driver" tolvar-drive.exe 'C:\work\plan-7.jww'
failures=0

sc_events=$(events_of main '@SC')

check() {  # label log expected-events expected-took
  local label=$1 log=$2 expected=$3 took=$4
  if ! events_differ "$expected" "$(events_logged "$log")" >"$run/diff" ||
     ! grep -qx "$took" "$log" || ! grep -qx 'exit 0' "$log"; then
    echo "FAIL $label"
    cat "$run/diff"
    e2e_host_said "$log"
    failures=$((failures + 1))
  else
    echo "ok   $label"
  fi
}

row() {  # colour type width control(yes|no) expected-key-string
  local c=$1 t=$2 w=$3 control=$4 keys=$5 n=$((${n:-0} + 1))
  n=$n
  local log="$run/host-$c-$t-$w-$control.log" flag=()
  [ "$control" = yes ] && flag=(--colour1)
  e2e_host 60 "$log" "${flag[@]}" \
    --start "$(e2e_winpath "$run/tolvar-drive.exe")" --wait 0.02 --drawing "$drawing" "$c" "$t" "$w" ||
    true
  check "$c $t $w control=$control: $keys" "$log" "$sc_events
$(events_of dialog "$keys")" "took colour=$c type=$t width=$w"
}

row 2 -1 -1 no '{TAB} {TAB 3} {ENTER}'
row 2 -1 -1 yes '{TAB} {TAB} {TAB 3} {ENTER}'
row -1 5 -1 no '{TAB} 1{TAB 4} {ENTER}'
row -1 31 -1 no '{TAB 19} {ENTER}'
row 3 2 50 yes '{TAB} ~{TAB}50{TAB}{TAB} {TAB 4} 1{TAB 1} {ENTER}'
row 8 33 -1 no '{TAB} {TAB 9} {UP 9} {TAB 21} {ENTER}'
row 9 33 -1 no '{TAB} {TAB 10} {UP} {TAB 21} {ENTER}'
row 101 5 -1 no '{TAB 2} {UP 2} 1{TAB 4} {ENTER}'
row 116 45 100 yes '{TAB} ~{TAB}100{TAB}{TAB 17} {TAB 15} {ENTER}'
row -1 -1 0 no '~{TAB}0{TAB}{ENTER}'

# A host that never opens its dialog: Esc held through the X server ends the
# wait, and nothing follows "@SC". X key events reach Wine only through one of
# its windows under the pointer, so the pointer goes over the host first.
log="$run/host-esc.log"
e2e_host 60 "$log" --no-dialog \
  --start "$(e2e_winpath "$run/tolvar-drive.exe")" --wait 0.02 --drawing "$drawing" 2 -1 -1 &
host_pid=$!
for _ in $(seq 200); do grep -q '^key main down 43' "$log" 2>/dev/null && break; sleep 0.1; done
sleep 0.5
xdotool mousemove 100 100
xdotool keydown Escape
wait "$host_pid" || true
xdotool keyup Escape
check "Esc ends the wait for a dialog that never opens" "$log" "$sc_events
?down 1B main
?up 1B" 'exit 0'

if [ "$failures" -ne 0 ]; then
  echo "$failures end-to-end case(s) failed"
  exit 1
fi
echo "all end-to-end cases passed"
