#!/usr/bin/env bash
# tolvar-exchange render, checked on the picture: a small drawing rendered,
# rasterised by a standard converter, and its pixels read back; the floor
# plan on both grounds; texts of every kind holding what XML forbids, parsed
# back by an XML parser. Then hostile files render without a crash in bounded
# time, as XML, with finite numbers only.
#   render-cli.sh EXCHANGE_EXE GEN_EXE CORPUS_FOLDER WORKDIR
set -uo pipefail
exchange=$1 gen=$2 corpus=$3 work=$4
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

# Two solids of one colour that overlap, their corners running opposite
# ways, share a path: the overlap stays filled. Extent 0..15 at scale 10.
printf '%s\r\n' 'sl 0 0 10 0 10 10 0 10' 'sl 5 5 5 15 15 15 15 5' >overlap.txt
check "render overlapping solids" "$exchange" render overlap.txt -o overlap.svg --width 170
check "rasterise them" rsvg-convert overlap.svg -o picture.png
check "their overlap is filled" test "$(pixel 85 85)" != 'srgb(255,255,255)'
check "beside them, the ground" is 135 135 'srgb(255,255,255)'

# The floor plan: texts drawn as texts at their height, the walls black on
# white and white on black, the yellow furniture darkened on white only.
check "the plan" "$gen" --plan plan.txt
check "render the plan on white" "$exchange" render plan.txt -o plan.svg
check "render the plan on black" "$exchange" render plan.txt -o plan-black.svg --background black
check "rasterise both" bash -c 'rsvg-convert plan.svg -o plan.png && rsvg-convert plan-black.svg -o plan-black.png'
count() { convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:round(mean*w*h)]' info:; }
check "the plan's texts are texts" test "$(grep -c "<text" plan.svg)" = 8
check "white ground, black walls" test "$(count plan.png black)" -gt 5000
check "black ground, white walls" test "$(count plan-black.png white)" -gt 5000
check "the black ground is black" test "$(count plan-black.png black)" -gt 500000
check "no yellow on white" bash -c '! grep -q "#FFFF00" plan.svg'
check "yellow on black" grep -q '#FFFF00' plan-black.svg

# Texts, block names, dimension texts and fonts holding the XML specials, a
# CDATA end, U+FFFE and U+FFFF, lone surrogates, control characters and a
# character beyond the first plane; UTF-16 can hold them all.
# UTF-16LE by hand: iconv for the plain characters, the units that no
# encoder would write (lone surrogates, U+FFFE, U+FFFF) as their bytes.
u16() { printf '%s' "$1" | iconv -f UTF-8 -t UTF-16LE; }
bad() { # $1: the ASCII it begins with
  u16 "$1"
  printf '\xFE\xFF\xFF\xFF\x00\xD8'
  u16 f
  printf '\x00\xDC'
  u16 g
  printf '\x01\x00\x1F\x00\x7F\x00\x9F\x00'
  u16 h
  printf '\x3D\xD8\x00\xDE'
  u16 $'\r\n'
}
{
  printf '\xFF\xFE'
  bad "cn\$F<&\"'a<b&c\"d]]>e"
  bad 'ch 0 0 1 0 "a<b&c"d]]>e'
  bad 'BL 10 10 a<b&cd]]>e'
  u16 $'msg\r\n0 -5 10 -5\r\n'
  bad 'cs 5 -4 1 0 "a<b&c"d]]>e'
} >hostile-text.txt
check "render texts of what XML forbids" "$exchange" render hostile-text.txt -o text.svg
check "the SVG is XML" xmllint --noout text.svg
check "the rasteriser takes it" rsvg-convert text.svg -o text.png
# What each text reads back as: its characters less those XML forbids. The
# last is U+1F600 in UTF-8, written as its bytes so that no locale matters.
smile=$'\xF0\x9F\x98\x80'
expected="a<b&c\"d]]>efgh$smile"
readback() { xmllint --xpath "string((//*[local-name()='text'])[$1])" text.svg; }
check "a text reads back" test "$(readback 1)" = "$expected"
# (a block's name is a field of its line, which a double quote would end)
check "a block's name reads back" test "$(readback 2)" = "${expected/\"/}"
check "a dimension's text reads back" test "$(readback 3)" = "$expected"
font=$(xmllint --xpath "string((//*[local-name()='g'])[1]/@font-family)" text.svg)
check "the font is a family of its own, quoted" test "$font" = "'Fabcd]]efgh$smile',Noto Sans Mono CJK JP,monospace"

# Hostile files: huge and degenerate values, and every fuzz input kept.
printf '%s\r\n' '1e308 0 -1e308 0' 'ci 0 0 1e308' 'ci 0 0 5 0 360 1e308 1e308' \
  'ch 0 0 0 0 "x' 'sc 0 0 1e300 1 0 0 1e300 0' >huge.txt
for file in huge.txt "$corpus"/*; do
  [ -f "$file" ] || continue
  if ! timeout 20 "$exchange" render "$file" -o hostile.svg >/dev/null 2>&1 ||
    ! xmllint --noout hostile.svg 2>/dev/null || grep -qiE '[0-9.](inf|nan)|"-?(inf|nan)' hostile.svg; then
    echo "FAIL render of $file"
    failures=$((failures + 1))
  fi
done
check "hostile files render" test -s hostile.svg
# Coordinates that span more than the largest double still fit the picture.
"$exchange" render huge.txt -o huge.svg
check "a span past the largest double: finite numbers" bash -c '! grep -qiE "inf|nan" huge.svg'
check "a span past the largest double: the picture's size" grep -q 'width="1000" height="' huge.svg
[ "$failures" = 0 ] && echo "all render cases passed"
exit "$failures"
