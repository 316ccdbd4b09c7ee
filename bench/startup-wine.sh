#!/usr/bin/env bash
# The tool's start-up under Wine on Xvfb in three folders: nothing beside the
# tool; an exchange file of 10^6 entities; a settings file of 10^5 purposes.
# For each, two moments after the start: "shown", when the window is on the
# screen, and "ready", when it is shown and its start-up work is done: the
# tool's CPU time (all its threads) has stopped growing, so it waits for
# input. Best of seven runs, the folders taken in turn; then the delay each
# file adds to "ready", with its goal. One Wine server runs throughout, as on
# a desktop where Wine is in use: a run that started its own server would
# count the server's start (about 0.4 s) as the tool's.
#   startup-wine.sh TOOL_EXE GEN_EXE WORKDIR
set -euo pipefail
tool=$1 generate=$2 work=$3
source "$(dirname "$0")/../scripts/lib/wine.sh"
trap wine_stop EXIT
xvfb_start "$work"
wine_env "$work/prefix"
wine_prefix_ready
wine_no_window_manager
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
wineserver -p

runs=7
quiet_ms=300 # no CPU time for this long after the window shows: ready
idle_ns=2000000 # CPU time below this over the quiet span counts as none

# Seconds since the epoch, to the microsecond, without a process.
now_us() { local t=${EPOCHREALTIME/./}; echo "$t"; }

# The CPU time of every thread of a process, in nanoseconds.
cpu_ns() {
  local total=0 ns _ f
  for f in /proc/"$1"/task/*/schedstat; do
    [ -r "$f" ] || continue
    read -r ns _ 2>/dev/null <"$f" || continue
    total=$((total + ns))
  done
  echo "$total"
}

# Starts the tool in a folder; prints "SHOWN READY" in milliseconds, or
# nothing when its process ended before its window showed (a start that met
# the Wine server of the run before on its way out).
measure_once() {
  local start pid shown="" t cpu last_cpu=0 last_change=0
  start=$(now_us)
  (cd "$1" && exec wine tolvar.exe) &
  pid=$!
  while :; do
    t=$((($(now_us) - start) / 1000))
    ((t > 60000)) && { echo "the tool did not start" >&2; return 1; }
    if [ -z "$shown" ] && ! kill -0 "$pid" 2>/dev/null; then
      return 0
    fi
    cpu=$(cpu_ns "$pid")
    if ((cpu - last_cpu > idle_ns)); then
      last_cpu=$cpu last_change=$t
    fi
    if [ -z "$shown" ] && xdotool search --onlyvisible --name 'Tolvar－線属性' >/dev/null 2>&1; then
      shown=$t
    fi
    if [ -n "$shown" ] && ((t - last_change >= quiet_ms)); then break; fi
    sleep 0.005
  done
  # The tool ends; the server stays for the next run.
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  while xdotool search --name 'Tolvar－線属性' >/dev/null 2>&1; do sleep 0.01; done
  local ready=$((last_change > shown ? last_change : shown))
  echo "$shown $ready"
}

measure() {
  local result
  for _ in 1 2 3; do
    result=$(measure_once "$1") || return 1
    [ -n "$result" ] && { echo "$result"; return 0; }
  done
  echo "the tool's process kept ending before its window showed" >&2
  return 1
}

for folder in without exchange purposes; do
  rm -rf "${work:?}/$folder" && mkdir -p "$work/$folder" && cp "$tool" "$work/$folder/tolvar.exe"
done
"$generate" 1000000 "$work/exchange/JWC_TEMP.TXT" >/dev/null
# 10^5 purposes: geometry, wait, column widths, the count, then four lines
# per purpose (UTF-8 with its mark, CR LF).
{
  printf '\xEF\xBB\xBF50\r\n50\r\n250\r\n250\r\n0.2\r\n48\r\n48\r\n48\r\n48\r\n100000\r\n'
  awk 'BEGIN { for (k = 0; k < 100000; ++k) printf "用途%d\r\n%d\r\n%d\r\n%d\r\n", k, k % 9 + 1, k % 9 + 1, k % 100 }'
} >"$work/purposes/tolvar.dat"

declare -A best_shown best_ready
for folder in without exchange purposes; do best_shown[$folder]=999999 best_ready[$folder]=999999; done
for _ in $(seq "$runs"); do
  for folder in without exchange purposes; do
    result=$(measure "$work/$folder") || exit 1
    read -r shown ready <<<"$result"
    ((shown < best_shown[$folder])) && best_shown[$folder]=$shown
    ((ready < best_ready[$folder])) && best_ready[$folder]=$ready
  done
done

seconds() { awk -v ms="$1" 'BEGIN { printf "%.3f", ms / 1000 }'; }
echo "tool start-up under Wine, best of $runs (s after the start):"
for folder in without exchange purposes; do
  printf '  %-9s shown %s  ready %s\n' "$folder" "$(seconds "${best_shown[$folder]}")" \
    "$(seconds "${best_ready[$folder]}")"
done
goal() { # name folder
  local d=$((best_ready[$2] - best_ready[without]))
  awk -v d="$d" -v name="$1" 'BEGIN { printf "%-34s %.2f s  (goal <= 0.25: %s)\n", name, d / 1000, d <= 250 ? "met" : "not met" }'
}
goal "ready delay, 10^6-entity exchange" exchange
goal "ready delay, 10^5 purposes" purposes
