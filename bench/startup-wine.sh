#!/usr/bin/env bash
# The tool's start-up under Wine on Xvfb: how long until its window is on
# the screen, with no exchange file beside it and with one of a million
# entities (best of three each). Prints both and the difference with its goal.
#   startup-wine.sh TOOL_EXE GEN_EXE WORKDIR
set -euo pipefail
tool=$1 generate=$2 work=$3
source "$(dirname "$0")/../scripts/lib/wine.sh"
trap wine_stop EXIT
xvfb_start "$work"
wine_env "$work/prefix"
wine_prefix_ready
shown_after() { # folder: seconds until the window is visible, best of three
  local best=999 start t
  for _ in 1 2 3; do
    start=$(date +%s.%N)
    (cd "$1" && wine tolvar.exe) &
    timeout 120 xdotool search --sync --onlyvisible --name 'Tolvar－線属性' >/dev/null
    t=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.3f", b - a }')
    best=$(awk -v a="$best" -v b="$t" 'BEGIN { print (b < a ? b : a) }')
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
  done
  echo "$best"
}
for folder in without with; do rm -rf "${work:?}/$folder" && mkdir -p "$work/$folder" && cp "$tool" "$work/$folder/"; done
"$generate" 1000000 "$work/with/JWC_TEMP.TXT" >/dev/null
without=$(shown_after "$work/without")
with=$(shown_after "$work/with")
echo "tool start-up under Wine: window shown after ${without} s without an exchange file, ${with} s with one of 10^6 entities"
awk -v a="$without" -v b="$with" 'BEGIN { d = b - a; printf "start-up delay of the exchange file %.2f s  (goal <= 0.30: %s)\n", d, d <= 0.3 ? "met" : "not met" }'
