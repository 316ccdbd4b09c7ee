#!/usr/bin/env bash
# Draws the tool's icon at each size Windows asks for (16, 24, 32, 48, 256)
# and writes app/tolvar.ico: a pale sheet with three lines of different
# colour, type and width, the tool's purposes. Run by hand when the design
# changes; the icon is kept in the tree. Needs ImageMagick.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
frames=()
for size in 16 24 32 48 256; do
  u=$(awk -v s="$size" 'BEGIN { printf "%.3f", s / 32 }')   # the 32-pixel design's unit
  px() { awk -v u="$u" -v v="$1" 'BEGIN { printf "%.1f", u * v }'; }
  # A line's height on a pixel's centre, so that a thin line stays sharp.
  py() { awk -v u="$u" -v v="$1" 'BEGIN { printf "%.1f", int(u * v) + 0.5 }'; }
  border=$(awk -v u="$u" 'BEGIN { w = u < 1 ? 1 : u; printf "%.1f", w }')
  convert -size "${size}x${size}" xc:none \
    -fill '#C4DEC4' -stroke '#3F5F3F' -strokewidth "$border" \
    -draw "roundrectangle $(px 0.5),$(px 0.5) $(px 31.5),$(px 31.5) $(px 3),$(px 3)" \
    -stroke '#C00000' -strokewidth "$(px 3)" -draw "line $(px 5),$(py 9) $(px 27),$(py 9)" \
    -stroke '#0000C0' -strokewidth "$(px 2)" -draw "stroke-dasharray $(px 4) $(px 2) line $(px 5),$(py 16) $(px 27),$(py 16)" \
    -stroke '#000000' -strokewidth "$(awk -v u="$u" 'BEGIN { printf "%.1f", u < 1 ? 1 : u }')" -draw "line $(px 5),$(py 23) $(px 27),$(py 23)" \
    "$work/icon-$size.png"
  frames+=("$work/icon-$size.png")
done
convert "${frames[@]}" "$root/app/tolvar.ico"
identify "$root/app/tolvar.ico"
