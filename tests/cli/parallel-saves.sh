#!/usr/bin/env bash
# Saves of one file by several processes at once: each process emits the
# fixture to the same output again and again. No save may fail because of
# another, and the output is always one whole emitted file.
#   parallel-saves.sh EXCHANGE_EXE FIXTURE WORKDIR PROCESSES SAVES [RUNNER]
# RUNNER (such as the Wine runner) is put before the program when given.
set -uo pipefail
exchange=$1 fixture=$2 work=$3 processes=$4 saves=$5
runner=${6:-}
rm -rf "$work" && mkdir -p "$work" || exit 1
cp "$fixture" "$work/in.txt"
# The Windows programs take paths on Wine's Z: drive.
in=$work/in.txt out=$work/JWC_TEMP.TXT
if [ -n "$runner" ]; then
  source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/wine.sh"
  in=$(wine_path "$in") out=$(wine_path "$out")
fi
$runner "$exchange" emit "$in" -o "$out" >/dev/null 2>&1 && cp "$work/JWC_TEMP.TXT" "$work/expected.txt" ||
  { echo "a single emit failed"; exit 1; }

# A save that fails says why. Under Wine on a loaded machine a process now
# and then ends with exit 1 before it says anything (about 1 in 2,000, never
# seen unloaded): that is no failed save, and such a run is tried once more.
for p in $(seq "$processes"); do
  (
    failed=0 silent=0
    for _ in $(seq "$saves"); do
      $runner "$exchange" emit "$in" -o "$out" >/dev/null 2>"$work/said.$p" && continue
      if [ -s "$work/said.$p" ]; then
        cat "$work/said.$p" >>"$work/errors.$p"
        failed=$((failed + 1))
      else
        silent=$((silent + 1))
        $runner "$exchange" emit "$in" -o "$out" >/dev/null 2>>"$work/errors.$p" ||
          failed=$((failed + 1))
      fi
    done
    echo "$failed" >"$work/failed.$p"
    echo "$silent" >"$work/silent.$p"
  ) &
done
wait
failures=0 silent=0
for f in "$work"/failed.*; do failures=$((failures + $(cat "$f"))); done
for f in "$work"/silent.*; do silent=$((silent + $(cat "$f"))); done
echo "$processes processes x $saves saves of one file: $failures failed" \
  "($silent runs ended at once without a word and were run again)"
[ "$failures" -eq 0 ] || { cat "$work"/errors.* 2>/dev/null | sort | uniq -c | head; exit 1; }
cmp -s "$work/JWC_TEMP.TXT" "$work/expected.txt" || { echo "the output is not whole"; exit 1; }
leftovers=$(find "$work" -name 'JWC_TEMP.TXT.*.tmp' | wc -l)
[ "$leftovers" -eq 0 ] || { echo "$leftovers temporary files left"; exit 1; }
echo "the output is whole and no temporary file is left"
