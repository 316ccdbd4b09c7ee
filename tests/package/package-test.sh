#!/usr/bin/env bash
# The user package as a user unpacks it: the executable stripped, with its
# version resource and an icon of every size Windows asks for, the small ones
# sharp; the guide in Japanese first, UTF-8 with a mark and CR LF line ends.
#   package-test.sh ZIP VERSION WORKDIR
set -uo pipefail
zip=$1 version=$2 work=$3
[ -f "$zip" ] || { echo "no package: build it with cmake --build build/windows --target package"; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/../lib/check.sh"
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
unzip -q "$zip"
dir="tolvar-$version-win64"
echo "-- contents"
unzip -l "$zip" | sed -n '4,$p' | head -n -2
check "the package holds the tool and the guide, nothing else" \
  test "$(cd "$dir" && ls | tr '\n' ' ')" = "README.txt tolvar.exe "
check "the executable has no debugging sections" \
  bash -c "! x86_64-w64-mingw32-objdump -h '$dir/tolvar.exe' | grep -q '\.debug'"
check "the executable carries its version" \
  bash -c "wrestool -l '$dir/tolvar.exe' | grep -q 'type=version' && strings -el '$dir/tolvar.exe' | grep -qx '$version.0'"
wrestool -x -t 14 "$dir/tolvar.exe" -o icon.ico 2>/dev/null
sizes=$(identify -format '%wx%h ' icon.ico 2>/dev/null)
echo "-- icon sizes: $sizes"
check "the icon has 16, 24, 32, 48 and 256 pixel images" \
  test "$sizes" = "16x16 24x24 32x32 48x48 256x256 "
# A small image drawn on whole pixels has only the design's six colours
# (clear, sheet, border, red, blue, black), no blend of two, and is the same
# mirrored left to right.
for frame in 0:16 1:24 2:32; do
  index=${frame%%:*} size=${frame##*:}
  convert "icon.ico[$index]" "png32:small-$size.png" 2>/dev/null
  convert "small-$size.png" -flop "png32:small-$size-mirrored.png" 2>/dev/null
  check "the $size pixel image is drawn on whole pixels" \
    test "$(identify -format '%k' "small-$size.png" 2>/dev/null)" -le 6
  check "the $size pixel image has the same margins left and right" \
    test "$(compare -metric AE "small-$size.png" "small-$size-mirrored.png" null: 2>&1)" = 0
done
check "the 256 pixel image is a PNG of 8 bits a channel" \
  test "$(identify -format '%m %z' 'icon.ico[4]' 2>/dev/null)" = "PNG 8"
guide="$dir/README.txt"
check "the guide starts with a UTF-8 mark" test "$(head -c 3 "$guide" | od -An -tx1 | tr -d ' ')" = efbbbf
check "every line of the guide ends with CR LF" bash -c "! tr -d '\r' <'$guide' | cmp -s - '$guide' && [ \"\$(grep -c \$'\r\$' '$guide')\" = \"\$(wc -l <'$guide')\" ]"
check "the guide is Japanese first" bash -c "head -n 1 '$guide' | grep -q '用途別に線色・線種・線幅を設定します'"
check "the guide names the version" grep -q "Tolvar $version" "$guide"
[ "$failures" = 0 ] && echo "all package cases passed"
exit "$failures"
