#!/usr/bin/env bash
# Kills a settings save of about 20 MB, written in place, at a random moment,
# ROUNDS times; after each kill the file must read back whole (the old or the
# new one). Prints how many rounds did not.
#   save-kills.sh SAVE_DRILL WORKDIR [ROUNDS]
set -uo pipefail
drill=$1 work=$2 rounds=${3:-100}
rm -rf "$work" && mkdir -p "$work" || exit 1
file=$work/tolvar.dat
# How long one save takes, to spread the kills over it.
"$drill" prepare "$file" || exit 1
start=$(date +%s%N)
"$drill" save "$file" || exit 1
duration=$((($(date +%s%N) - start) / 1000))  # microseconds
echo "one save in place takes $((duration / 1000)) ms"
bad=0
for _ in $(seq "$rounds"); do
  "$drill" prepare "$file" || exit 1
  "$drill" save "$file" &
  pid=$!
  sleep "$(awk -v d="$duration" -v r="$RANDOM" 'BEGIN { printf "%.6f", d * r / 32768 / 1e6 }')"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  "$drill" check "$file" || bad=$((bad + 1))
done
echo "$rounds random kills during a settings save in place: $bad left a file not read back whole (goal 0)"
[ "$bad" -eq 0 ]
