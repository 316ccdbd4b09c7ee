#!/usr/bin/env bash
# The mistakes a user could type on every tool's command line, as a table:
# for every option a missing, unknown, repeated, malformed and out-of-range
# value, and every output that is the input. Each must end with exit 2, a
# message that names the mistake and the usage text on standard error;
# "--help" prints the usage on standard output and exits 0.
#   args-cli.sh native WORKDIR EXCHANGE KEYS GEN FIXTURE TAKEBACK
#   args-cli.sh windows WORKDIR RUNNER DRIVE RECTS HOSTSIM IMECHARS
# (the Windows-only tools run under RUNNER, the build's Wine runner)
set -uo pipefail
mode=$1 work=$2
shift 2
source "$(dirname "${BASH_SOURCE[0]}")/../lib/check.sh"
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
runner=()

# row CODE MESSAGE PROGRAM ARGS...: the program exits with CODE; for 2 its
# standard error holds MESSAGE (a fixed string) and the usage text, for 0
# with "--help" its standard output holds the usage.
row() {
  local code=$1 message=$2
  shift 2
  local label="${*##*/}"
  timeout 60 "${runner[@]}" "$@" >out.txt 2>err.txt
  local got=$?
  tr -d '\r' <out.txt >out.lf && tr -d '\r' <err.txt >err.lf
  local ok=yes
  [ "$got" = "$code" ] || ok=no
  if [ "$code" = 2 ]; then
    grep -qF -- "$message" err.lf && grep -q '^usage: ' err.lf || ok=no
  elif [ -n "$message" ]; then
    grep -qF -- "$message" out.lf || ok=no
  fi
  # A usage takes every range from its rules: no "{NAME}" is left in it.
  cat err.lf out.lf | sed -n '/^usage: /,$p' | grep -qE '\{[^}]*\}' && ok=no
  if [ $ok = yes ]; then
    echo "ok   $label -> $code"
  else
    echo "FAIL $label: exit $got, wanted $code and \"$message\""
    sed 's/^/     | /' err.lf | head -n 3
    failures=$((failures + 1))
  fi
}

# Every mistake for a whole-number option: missing, malformed, fractional,
# below and above its range; then the ends of the range taken.
whole_option() { # option min max minus-one-keeps, then the call before it
  local option=$1 min=$2 max=$3 keeps=$4
  shift 4
  row 2 "$option needs a value" "$@" "$option"
  row 2 "is not a whole number" "$@" "$option" abc
  row 2 "is not a whole number" "$@" "$option" 1.5
  row 2 "is not a whole number" "$@" "$option" ''
  row 2 "is out of range" "$@" "$option" $((max + 1))
  local below=$((min - 1))
  [ "$keeps" = 1 ] && [ "$below" = -1 ] && below=-2
  row 2 "is out of range" "$@" "$option" "$below"
  row 2 "$option is given more than once" "$@" "$option" "$min" "$option" "$min"
}

if [ "$mode" = native ]; then
  exchange=$1 keys=$2 gen=$3 fixture=$4 takeback=$5
  cp "$fixture" in.txt
  cp in.txt kept.txt

  # tolvar-exchange: the commands and what each takes.
  row 0 "usage: tolvar-exchange" "$exchange" --help
  row 2 "a command is missing" "$exchange"
  row 2 "unknown command frob" "$exchange" frob in.txt
  for command in dump stat; do
    row 0 "usage: tolvar-exchange" "$exchange" "$command" --help
    row 2 "arguments are missing" "$exchange" "$command"
    row 2 "unexpected argument \"in.txt\"" "$exchange" "$command" in.txt in.txt
    row 2 "unknown option --frob" "$exchange" "$command" in.txt --frob
    row 2 "unknown option -o" "$exchange" "$command" in.txt -o out.txt
    whole_option --threads 0 64 0 "$exchange" "$command" in.txt
    row 0 "" "$exchange" "$command" --threads 0 in.txt
    row 0 "" "$exchange" "$command" --threads 64 in.txt
  done
  row 0 "" "$exchange" dump -- in.txt

  emit=("$exchange" emit in.txt -o out.txt)
  row 0 "" "${emit[@]}"
  row 2 "-o OUT is missing" "$exchange" emit in.txt
  row 2 "-o needs a value" "$exchange" emit in.txt -o
  row 2 "-o is given more than once" "${emit[@]}" -o other.txt
  row 2 "-o: the value is empty" "$exchange" emit in.txt -o ''
  row 2 "--polylines is given more than once" "${emit[@]}" --polylines --polylines
  row 2 "unknown option --frob" "${emit[@]}" --frob
  row 2 "unknown option --colour=3" "${emit[@]}" --colour=3
  row 2 "arguments are missing" "$exchange" emit -o out.txt
  row 2 "unexpected argument \"more.txt\"" "${emit[@]}" more.txt
  whole_option --layer-group 0 15 1 "${emit[@]}"
  whole_option --layer 0 15 1 "${emit[@]}"
  whole_option --colour 1 356 1 "${emit[@]}"
  whole_option --line-type 1 45 1 "${emit[@]}"
  whole_option --width 0 30000 1 "${emit[@]}"
  whole_option --text-colour 1 356 1 "${emit[@]}"
  whole_option --text-mbs 0 8 1 "${emit[@]}"
  whole_option --solid-colour 0 16777215 1 "${emit[@]}"
  # -1 keeps the stored value, and every end of a range is taken.
  row 0 "" "${emit[@]}" --layer-group -1 --layer -1 --colour -1 --line-type -1 --width -1 \
    --text-colour -1 --text-mbs -1 --solid-colour -1
  row 0 "" "${emit[@]}" --layer-group 15 --layer 0 --colour 356 --line-type 45 --width 30000 \
    --text-colour 1 --text-mbs 8 --solid-colour 16777215 --polylines
  # Writing back into the input is the host's own protocol.
  row 0 "" "$exchange" emit in.txt -o in.txt
  cp kept.txt in.txt

  render=("$exchange" render in.txt -o out.svg)
  row 0 "" "${render[@]}"
  row 2 "-o OUT.svg is missing" "$exchange" render in.txt
  row 2 "-o needs a value" "$exchange" render in.txt -o
  row 2 "-o is given more than once" "${render[@]}" -o other.svg
  row 2 "unknown option --frob" "${render[@]}" --frob
  row 2 "unknown option --polylines" "${render[@]}" --polylines
  row 2 "arguments are missing" "$exchange" render -o out.svg
  whole_option --width 50 20000 0 "${render[@]}"
  row 0 "" "${render[@]}" --width 50
  row 0 "" "${render[@]}" --width 20000
  row 2 "--background needs a value" "${render[@]}" --background
  row 2 "--background: \"grey\" is not one of white,black" "${render[@]}" --background grey
  row 2 "--background is given more than once" "${render[@]}" --background black --background white
  row 0 "" "${render[@]}" --background black
  # An output that is the input, however it is spelled, is refused before
  # anything is read or written.
  mkdir -p sub
  ln -sf in.txt link.txt
  ln -f in.txt hard.txt
  for same in in.txt ./in.txt sub/../in.txt "$PWD/in.txt" link.txt hard.txt; do
    row 2 "is the input file" "$exchange" render in.txt -o "$same"
  done
  row 2 "is the input file" "$exchange" render link.txt -o in.txt
  check "the input is left as it was" cmp -s in.txt kept.txt

  # tolvar-keys
  row 0 "usage: tolvar-keys" "$keys" --help
  row 2 "arguments are missing" "$keys"
  row 2 "unknown option --frob" "$keys" --frob
  row 2 "unknown option -x" "$keys" -x
  row 0 "down 6D" "$keys" -- -x
  row 0 "down 6D" "$keys" -- --help
  row 0 "down 6D" "$keys" -5
  row 2 "give one KEYSTRING" "$keys" a b
  row 2 "--wait needs a value" "$keys" --wait
  row 2 "--wait: \"abc\" is not a number" "$keys" --wait abc x
  row 2 "--wait: \"1,5\" is not a number" "$keys" --wait 1,5 x
  row 2 "--wait: \"inf\" is not a number" "$keys" --wait inf x
  row 2 "--wait: \"-1\" is out of range" "$keys" --wait -1 x
  row 2 "--wait: \"61\" is out of range" "$keys" --wait 61 x
  row 2 "--wait is given more than once" "$keys" --wait 1 --wait 2 x
  row 0 "wait 0.5" "$keys" --wait 0.5 x
  row 0 "keys {TAB} {TAB 3} {ENTER}" "$keys" --purpose 2 -1 -1
  row 2 "--purpose takes COLOUR TYPE WIDTH" "$keys" --purpose 2 -1
  row 2 "unexpected argument \"4\"" "$keys" --purpose 2 -1 -1 4
  row 2 "--purpose is given more than once" "$keys" --purpose --purpose 2 -1 -1
  row 2 "COLOUR: \"x\" is not a whole number" "$keys" --purpose x -1 -1
  row 2 "COLOUR: \"117\" is out of range" "$keys" --purpose 117 -1 -1
  row 2 "COLOUR: \"0\" is out of range" "$keys" --purpose 0 -1 -1
  row 2 "TYPE: \"46\" is out of range" "$keys" --purpose 2 46 -1
  row 2 "TYPE: \"-2\" is out of range" "$keys" --purpose 2 -2 -1
  row 2 "WIDTH: \"30001\" is out of range" "$keys" --purpose 2 -1 30001
  row 2 "WIDTH: \"2.5\" is not a whole number" "$keys" --purpose 2 -1 2.5
  row 2 "--with-colour1-control goes with --purpose" "$keys" --with-colour1-control x
  row 2 "--with-colour1-control is given more than once" "$keys" --purpose 2 -1 -1 \
    --with-colour1-control --with-colour1-control

  # tolvar-takeback
  row 0 "usage: tolvar-takeback" "$takeback" --help
  row 2 "arguments are missing" "$takeback"
  row 2 "unknown option --frob" "$takeback" --frob in.txt
  row 2 "--all is given more than once" "$takeback" --all --all in.txt
  row 2 "unexpected argument \"in.txt\"" "$takeback" in.txt in.txt
  row 0 "" "$takeback" -- in.txt
  row 0 "" "$takeback" --all in.txt

  # tolvar-exchange-gen
  row 0 "usage: tolvar-exchange-gen" "$gen" --help
  row 2 "arguments are missing" "$gen"
  row 2 "an argument is missing" "$gen" 10
  row 2 "unexpected argument \"x\"" "$gen" 10 gen.txt x
  row 2 "ENTITIES: \"ten\" is not a whole number" "$gen" ten gen.txt
  row 2 "ENTITIES: \"0\" is out of range" "$gen" 0 gen.txt
  row 2 "ENTITIES: \"2147483648\" is out of range" "$gen" 2147483648 gen.txt
  row 2 "unknown option --frob" "$gen" --frob 10 gen.txt
  row 2 "--seed needs a value" "$gen" 10 gen.txt --seed
  row 2 "--seed: \"abc\" is not a whole number" "$gen" --seed abc 10 gen.txt
  row 2 "--seed: \"-1\" is out of range" "$gen" --seed -1 10 gen.txt
  row 2 "--seed: \"4294967296\" is out of range" "$gen" --seed 4294967296 10 gen.txt
  row 2 "--seed is given more than once" "$gen" --seed 1 --seed 2 10 gen.txt
  row 2 "--encoding needs a value" "$gen" 10 gen.txt --encoding
  row 2 "--encoding: \"latin1\" is not one of utf8,cp932,utf16" "$gen" --encoding latin1 10 gen.txt
  row 2 "--encoding is given more than once" "$gen" --encoding utf8 --encoding utf16 10 gen.txt
  row 0 "bytes " "$gen" --seed 4294967295 --encoding cp932 10 gen.txt
  # Memory that runs out is a message and exit 1, not an abort. The address
  # sanitizer cannot run under a limit of address space, and aborts where the
  # allocation would fail: this case needs a build without it.
  if ldd "$gen" 2>/dev/null | grep -q libasan; then
    echo "skip the generator running out of memory (a sanitized build)"
  else
    check "the generator absorbs running out of memory" bash -c \
      "ulimit -v 4194304; '$gen' 2147483647 huge.txt 2>err.txt; [ \$? = 1 ] && grep -q 'not enough memory' err.txt"
  fi
else
  runner=("$1")
  drive=$2 rects=$3 hostsim=$4 imechars=$5
  row 0 "usage: tolvar-drive" "$drive" --help
  row 2 "arguments are missing" "$drive"
  row 2 "--drawing PATH is missing" "$drive" 2 -1 -1
  row 2 "unknown option --frob" "$drive" --frob --drawing x 2 -1 -1
  row 2 "--drawing needs a value" "$drive" 2 -1 -1 --drawing
  row 2 "--drawing is given more than once" "$drive" --drawing x --drawing y 2 -1 -1
  row 2 "--wait: \"abc\" is not a number" "$drive" --wait abc --drawing x 2 -1 -1
  row 2 "--wait: \"-1\" is out of range" "$drive" --wait -1 --drawing x 2 -1 -1
  row 2 "--wait is given more than once" "$drive" --wait 1 --wait 1 --drawing x 2 -1 -1
  row 2 "COLOUR: \"117\" is out of range" "$drive" --drawing x 117 -1 -1
  row 2 "TYPE: \"x\" is not a whole number" "$drive" --drawing x 2 x -1
  row 2 "WIDTH: \"30001\" is out of range" "$drive" --drawing x 2 -1 30001
  row 0 "usage: tolvar-rects" "$rects" --help
  row 2 "arguments are missing" "$rects"
  row 2 "unexpected argument \"b\"" "$rects" a b
  row 2 "unknown option --frob" "$rects" --frob
  row 0 "usage: hostsim" "$hostsim" --help
  row 2 "unknown option --frob" "$hostsim" --frob
  row 2 "unexpected argument \"x\"" "$hostsim" x
  row 2 "--log needs a value" "$hostsim" --log
  row 2 "--drawing is given more than once" "$hostsim" --drawing a --drawing b
  row 2 "--block is given more than once" "$hostsim" --block --block
  row 2 "--start needs a value" "$hostsim" --start
  # Nothing is typed anywhere by these.
  row 0 "usage: tolvar-imechars" "$imechars" --help
  row 2 "arguments are missing" "$imechars"
  row 2 "unexpected argument \"b\"" "$imechars" a b
  row 2 "unknown option --frob" "$imechars" --frob
fi
[ "$failures" = 0 ] && echo "all command-line argument cases passed"
exit "$failures"
