#!/usr/bin/env bash
# The command-line tools against what is not a regular file and against
# output that cannot be written: they never block, never replace a device or
# a FIFO, never report a failed write as success; and the threads that read
# a large file change nothing in what is read.
#   tools-cli.sh EXCHANGE_EXE KEYS_EXE GEN_EXE FIXTURE WORKDIR
set -uo pipefail
exchange=$1 keys=$2 gen=$3 fixture=$4 work=$5
source "$(dirname "${BASH_SOURCE[0]}")/../lib/check.sh"
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
# Runs a command bounded in time; true when it exits with $1 and says $2 on
# standard error.
exits_with() {
  local code=$1 message=$2
  shift 2
  timeout 20 "$@" 2>err.txt
  local got=$?
  [ "$got" = "$code" ] && { [ -z "$message" ] || grep -q "$message" err.txt; } ||
    { echo "  exit $got: $(cat err.txt)"; return 1; }
}

mkfifo pipe
mkdir folder
check "a FIFO is not read and does not block" exits_with 1 "cannot read" "$exchange" dump pipe
check "stat of a FIFO" exits_with 1 "cannot read" "$exchange" stat pipe
check "emit to a FIFO is refused" exits_with 1 "cannot write pipe: not a regular file" "$exchange" emit "$fixture" -o pipe
check "the FIFO stays a FIFO" test -p pipe
check "emit to a folder is refused" exits_with 1 "cannot write folder: not a regular file" "$exchange" emit "$fixture" -o folder
check "the folder stays a folder" test -d folder
printf 'old' >target.txt
ln -s target.txt link.txt
check "emit through a symbolic link" exits_with 0 "" "$exchange" emit "$fixture" -o link.txt
check "the link stays a link to the new file" bash -c 'test -L link.txt && [ -s target.txt ] && [ "$(cat target.txt)" != old ]'

# Each failed save says why.
printf 'old' >readonly.txt
chmod 0444 readonly.txt
check "emit to a read-only file says so (the superuser too)" \
  exits_with 1 "cannot write readonly.txt: read-only file" "$exchange" emit "$fixture" -o readonly.txt
check "the read-only file is as it was" bash -c '[ "$(cat readonly.txt)" = old ]'
check "emit into a folder that does not exist says so" \
  exits_with 1 "cannot write no/such/folder/out.txt: the folder does not exist" \
  "$exchange" emit "$fixture" -o no/such/folder/out.txt
ln -s nowhere.txt dangling.txt
check "emit through a link that leads nowhere says so" \
  exits_with 1 "cannot write dangling.txt: a symbolic link that is not followed" \
  "$exchange" emit "$fixture" -o dangling.txt
check "render to a read-only file says so" \
  exits_with 1 "cannot write readonly.txt: read-only file" "$exchange" render "$fixture" -o readonly.txt
check "a missing input says so" exits_with 1 "cannot read missing.txt: no such file" \
  "$exchange" emit missing.txt -o out.txt

# Standard output redirected into the input is refused, before anything is
# read or written: the drawing stays as it was.
cp "$fixture" in.txt
for command in dump stat; do
  check "$command into its own input is refused" \
    exits_with 2 "the output is the input file" bash -c "'$exchange' $command in.txt >>in.txt"
  check "$command into a hard link of its input is refused" \
    exits_with 2 "the output is the input file" bash -c "ln -f in.txt hard.txt; '$exchange' $command in.txt >>hard.txt"
done
check "the input is as it was" cmp -s in.txt "$fixture"
check "dump into another file is written" bash -c "'$exchange' dump in.txt >other.json && [ -s other.json ]"

if [ -w /dev/full ]; then
  check "dump to a full disk fails" exits_with 1 "cannot write" bash -c "'$exchange' dump '$fixture' >/dev/full"
  check "stat to a full disk fails" exits_with 1 "cannot write" bash -c "'$exchange' stat '$fixture' >/dev/full"
  check "the dry run to a full disk fails" exits_with 1 "cannot write" bash -c "'$keys' '@SC' >/dev/full"
  check "a huge repeat to a full disk stops at once" exits_with 1 "cannot write" \
    bash -c "'$keys' '{UP 2147483647}' >/dev/full"
fi
# A file over a megabyte, the size from which the reader splits the work
# among threads: one thread and four read it to the same model.
"$gen" --seed 7 40000 big.txt >/dev/null
check "the generated file is over a megabyte" test "$(stat -c %s big.txt)" -gt 1048576
check "dump --threads 1 and --threads 4 give the same output" bash -c \
  "'$exchange' dump --threads 1 big.txt >one.json && '$exchange' dump --threads 4 big.txt >four.json &&
   [ -s one.json ] && cmp -s one.json four.json"
check "and so does stat, but for the time the reading took" bash -c \
  "'$exchange' stat --threads 1 big.txt | grep -v '^read ' >one.txt &&
   '$exchange' stat --threads 4 big.txt | grep -v '^read ' >four.txt && cmp -s one.txt four.txt"
# A huge repeat streams its lines: the first million come at once.
check "a huge repeat streams" bash -c "timeout 60 '$keys' '{UP 2147483647}' | head -n 1000000 | tail -n 1 | grep -q '^up 26'"
[ "$failures" = 0 ] && echo "all command-line cases passed"
exit "$failures"
