#!/usr/bin/env bash
# The example transformations as a user builds them: the examples folder of
# the installed package configured against it, built with warnings as errors;
# then each one run as the host runs it, its program in a folder of its own
# beside the exchange file "JWC_TEMP.TXT", and what it wrote back read by the
# reader, as the host would take it (tolvar-takeback), against the
# expectation in tests/sdk/expected/.
#   examples-test.sh TREE TAKEBACK_EXE WORKDIR
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/sdk-lib.sh"
sdk_start native "$1" "$3"
takeback=$2
plan=$sdk_plan every_kind=$sdk_every_kind empty=$sdk_empty
sdk_examples_built

# The examples in the other languages, against the installed library: the
# Python ones with the installed package, the C# one built by Mono's
# compiler with its library map. Python and Mono load a library built with
# the sanitizers only with their run-time loaded first ($TOLVAR_PRELOAD).
site_packages=$sdk_prefix/lib/python3/site-packages
python=${TOLVAR_PYTHON:-/usr/bin/python3}
preloaded() { LD_PRELOAD=${TOLVAR_PRELOAD:-} ASAN_OPTIONS=detect_leaks=0 "$@"; }
check "the C# example builds with Mono's compiler" \
  mcs -warnaserror -out:"$sdk_work/examples/Frame.exe" "$sdk_prefix/$sdk_exampledir/csharp/Frame.cs"

# run CASE EXAMPLE FIXTURE [ARGS...]: the example started in run/CASE beside
# a copy of FIXTURE (and recolour.txt holding $settings when that is set), as
# the host starts it; sets $folder, $status and $written (the file it left).
run() {
  local name=$1 example=$2 fixture=$3
  shift 3
  folder=$sdk_work/run/$name
  sdk_case_folder "$folder"
  case $example in
    *.py) cp "$sdk_prefix/$sdk_exampledir/python/$example" "$folder/" ;;
    *.exe) cp "$sdk_work/examples/$example" "$sdk_prefix/$sdk_exampledir/csharp/$example.config" \
      "$sdk_prefix"/lib/libtolvar_exchange_c.so.* "$folder/" ;;
    *) cp "$sdk_work/examples/$example" "$folder/" ;;
  esac
  cp "$fixture" "$folder/JWC_TEMP.TXT"
  written=$folder/JWC_TEMP.TXT
  start "$example" "$@"
}
# start EXAMPLE [ARGS...]: the example in $folder started from another
# folder, as the host starts it; sets $status.
start() {
  local example=$1
  shift
  case $example in
    *.py) (cd / && preloaded env PYTHONPATH="$site_packages" "$python" "$folder/$example" "$@" \
      >"$folder/stdout" 2>"$folder/stderr") ;;
    *.exe) (cd / && preloaded mono "$folder/$example" "$@" >"$folder/stdout" 2>"$folder/stderr") ;;
    *) (cd / && "$folder/$example" "$@" >"$folder/stdout" 2>"$folder/stderr") ;;
  esac
  status=$?
}
takes() { # what the host takes from the file $written, against expected/$1.txt
  diff -u "$sdk_expected/$1.txt" <(sdk_takeback "$takeback" "$written")
}
ended() { test "$status" = "$1"; }
# The file of an empty buffer: the host adds nothing.
holds_hq() { test "$(od -An -c "$written" | tr -d ' \n')" = 'hq\r\n'; }
said() { grep -q "$1" "$folder/stderr"; }

# The frame in C++, in C, in Python and in C#: the same file from each.
for frame in frame frame-c frame.py Frame.exe; do
  run "$frame" "$frame" "$plan"
  check "$frame: a rectangle around the drawing, in the current layer and colour" takes frame
  check "$frame: exit 0" ended 0
  check "$frame: saved in the ANSI code page, as read" bash -c "! grep -q \$'^\xEF\xBB\xBF' '$written'"
  run "$frame-utf8" "$frame" "$every_kind"
  check "$frame on a drawing of every kind" takes frame-every-kind
  check "$frame on a drawing read as UTF-8: saved in UTF-8 with a mark" \
    test "$(head -c 3 "$written" | od -An -tx1 | tr -d ' ')" = efbbbf
  run "$frame-empty" "$frame" "$empty"
  check "$frame on an empty drawing: exit 0" ended 0
  check "$frame on an empty drawing: nothing to add (hq)" holds_hq
  settings= run "$frame-missing" "$frame" "$empty"
  rm "$written"
  start "$frame"
  check "$frame without an exchange file: exit 1" ended 1
  check "$frame without an exchange file: a message" said 'cannot read'
  check "$frame without an exchange file: none left" test ! -e "$written"
done

run lengths lengths.py "$plan"
check "lengths: a text a layer of its lines' and arcs' length" takes lengths
check "lengths: the same table on its output" \
  diff -u <(printf '2-5 長さ 244.25\n2-6 長さ 131.42\n') "$folder/stdout"
run lengths-every-kind lengths.py "$every_kind"
check "lengths on a drawing of every kind, in the free text kind" takes lengths-every-kind
run lengths-empty lengths.py "$empty"
check "lengths on an empty drawing: nothing to add (hq)" holds_hq

settings=$sdk_recolour_settings run recolour recolour "$plan"
check "recolour from recolour.txt: the lines, arcs and circles of layer 2-5 in colour 6" \
  takes recolour
check "recolour: exit 0" ended 0
run recolour-args recolour "$plan" 2 6 9
check "recolour from the command line: layer 2-6 in colour 9" takes recolour-args
for bad in colour=10 colour=117 layer=16 layer-group=-1 layer=abc colour=6x; do
  settings=$sdk_recolour_settings$bad run "recolour-$bad" recolour "$plan"
  check "recolour with $bad: exit 2" ended 2
  check "recolour with $bad: a message" said 'give the layer group'
  check "recolour with $bad: nothing to add (hq)" holds_hq
done
run recolour-none recolour "$plan"
check "recolour without settings: exit 2" ended 2
check "recolour without settings: nothing to add (hq)" holds_hq

run count count "$plan"
check "count: one text of the counts by kind below the lower left" takes count
check "count: exit 0" ended 0
run count-every-kind count "$every_kind"
check "count on a drawing of every kind" takes count-every-kind
run count-empty count "$empty"
check "count on an empty drawing: nothing to add (hq)" holds_hq

[ "$failures" = 0 ] && echo "all example cases passed"
exit "$failures"
