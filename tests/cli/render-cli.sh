#!/usr/bin/env bash
# tolvar-exchange render, checked on the picture: a small drawing rendered,
# rasterised by a standard converter, and its pixels read back. Then hostile
# files render without a crash in bounded time.
#   render-cli.sh EXCHANGE_EXE CORPUS_FOLDER WORKDIR
set -uo pipefail
exchange=$1 corpus=$2 work=$3
source "$(dirname "${BASH_SOURCE[0]}")/../lib/check.sh"
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
pixel() { convert picture.png -format "%[pixel:p{$1,$2}]" info:; }
is() { # x y colour-name
  local got
  got=$(pixel "$1" "$2")
  [ "$got" = "$3" ] || { echo "  pixel $1,$2 is $got, not $3"; return 1; }
}

# A blue segment 4 px wide along y = 0 from x = 0 to 100, a red square (the
# solid colour 255 is red) from 40,20 to 60,40, layer groups 0 shown and 1
# hidden, a green line on the hidden group at y = 40. The extent is 0..100
# by 0..40; at 220 px wide with a margin of 10 the scale is 2: x maps to
# 10 + 2x and y to 10 + 2 (40 - y).
printf '%s\r\n' 'lg1 0' 'ly0 2' 'lc3' 'lw0' '0 40 100 40' 'lg0 2' 'ly0 2' 'lc6' 'lt1' 'lw200' \
  '0 0 100 0' 'lc10 255' 'sl 40 20 60 20 60 40 40 40' >drawing.txt
check "render" timeout 20 "$exchange" render drawing.txt -o picture.svg --width 220
check "rasterise" rsvg-convert picture.svg -o picture.png
check "the picture's size" test "$(identify -format '%wx%h' picture.png)" = 220x100
check "the segment's midpoint is blue" is 110 90 'srgb(0,0,255)'
check "the solid's centre is red" is 110 30 'srgb(255,0,0)'
check "nothing outside the drawing's extent" is 3 3 'srgb(255,255,255)'
check "nothing past the segment's end" is 216 90 'srgb(255,255,255)'
check "the hidden layer group is left out" is 180 10 'srgb(255,255,255)'

# Hostile files: huge and degenerate values, and every fuzz input kept.
printf '%s\r\n' '1e308 0 -1e308 0' 'ci 0 0 1e308' 'ci 0 0 5 0 360 1e308 1e308' \
  'ch 0 0 0 0 "x' 'sc 0 0 1e300 1 0 0 1e300 0' >huge.txt
for file in huge.txt "$corpus"/*; do
  [ -f "$file" ] || continue
  if ! timeout 20 "$exchange" render "$file" -o hostile.svg >/dev/null 2>&1; then
    echo "FAIL render of $file"
    failures=$((failures + 1))
  fi
done
check "hostile files render" test -s hostile.svg
[ "$failures" = 0 ] && echo "all render cases passed"
exit "$failures"
