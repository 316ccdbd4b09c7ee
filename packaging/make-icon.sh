#!/usr/bin/env bash
# Draws the tool's icon at each size Windows asks for (16, 24, 32, 48, 256)
# and writes app/tolvar.ico: a pale sheet with three lines of different
# colour, type and width, the tool's purposes. Run by hand when the design
# changes; the icon is kept in the tree. Needs ImageMagick.
#
# Every size up to 48 is laid out by hand on whole pixels, so that no edge is
# blended into a grey row: a thick red line, a blue dashed one and a thin
# black one, the same margin left and right, equal gaps between the lines.
# The 256 px frame is the 32 px layout at eight times with softly rounded
# corners, stored as an 8-bit PNG.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

sheet='#C4DEC4' border='#3F5F3F' red='#C00000' blue='#0000C0' black='#000000'

# The layout of one size, in pixels, first and last both drawn: the corner
# cut, the left and right end of the lines, the red rows, the blue rows, the
# dash and the gap of the blue line, the black rows.
layout() {
  case $1 in
    16) echo "1  3 12   3 5    8 9   2 2  12 12" ;;
    24) echo "2  4 19   5 7   12 13  4 2  18 18" ;;
    32) echo "2  5 26   7 9   16 17  4 2  24 24" ;;
    48) echo "3  8 39  10 14  24 26  4 3  36 37" ;;
  esac
}

# Appends to `draw` a filled block of whole pixels: colour, x0 y0 x1 y1 at
# `scale` times.
block() {
  local s=$scale
  draw+=(-fill "$1" -draw "rectangle $(($2 * s)),$(($3 * s)) $((($4 + 1) * s - 1)),$((($5 + 1) * s - 1))")
}

# Appends the three lines of the layout of `size` at `scale` times.
lines() {
  local corner x0 x1 r0 r1 b0 b1 dash gap k0 k1
  read -r corner x0 x1 r0 r1 b0 b1 dash gap k0 k1 < <(layout "$1")
  block "$red" "$x0" "$r0" "$x1" "$r1"
  for ((x = x0; x <= x1; x += dash + gap)); do block "$blue" "$x" "$b0" $((x + dash - 1)) "$b1"; done
  block "$black" "$x0" "$k0" "$x1" "$k1"
}

# A small size: a border of one pixel whose corners are cut along the
# diagonal, `corner` pixels from each corner; the pixels just inside a cut
# take the border's colour, so that the outline stays closed.
small_frame() {
  local size=$1 out=$2 scale=1 last=$(($1 - 1)) corner
  read -r corner _ < <(layout "$size")
  draw=()
  block "$border" 0 0 "$last" "$last"
  block "$sheet" 1 1 $((last - 1)) $((last - 1))
  for ((i = 0; i <= corner; i++)); do
    for ((j = 0; i + j <= corner; j++)); do
      local colour=none
      if ((i + j == corner)); then
        ((i > 0 && j > 0)) || continue
        colour=$border
      fi
      for p in $i,$j $((last - i)),$j $i,$((last - j)) $((last - i)),$((last - j)); do
        draw+=(-fill "$colour" -draw "color $p point")
      done
    done
  done
  lines "$size"
  convert -size "${size}x${size}" xc:none +antialias "${draw[@]}" -depth 8 "PNG32:$out"
}

# The large size: the sheet drawn smooth, the lines on whole pixels.
large_frame() {
  local out=$1 scale=8
  draw=()
  lines 32
  convert -size 256x256 xc:none \
    -fill "$sheet" -stroke "$border" -strokewidth 8 -draw "roundrectangle 4,4 251,251 20,20" \
    -stroke none +antialias "${draw[@]}" -depth 8 "PNG32:$out"
}

frames=()
for size in 16 24 32 48; do
  small_frame "$size" "$work/icon-$size.png"
  frames+=("$work/icon-$size.png")
done
large_frame "$work/icon-256.png"
frames+=("$work/icon-256.png")
convert "${frames[@]}" -depth 8 "$root/app/tolvar.ico"
identify "$root/app/tolvar.ico"
