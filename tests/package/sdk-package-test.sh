#!/usr/bin/env bash
# The SDK package as a Windows author unpacks it: the headers, the MinGW
# static libraries, the CMake package, the pkg-config file, the reference,
# the examples and a short guide in Japanese first (UTF-8 with a mark, CR LF);
# one example built against the unpacked folder with the MinGW toolchain and
# run under Wine on a drawing, as the host would run it.
#   sdk-package-test.sh ZIP VERSION TREE TAKEBACK_EXE WORKDIR
set -uo pipefail
zip=$(realpath -m "$1") version=$2 tree=$3 takeback=$(realpath -m "$4") work=$5
[ -f "$zip" ] || { echo "no package: build it with cmake --build build/windows --target package"; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/../sdk/sdk-lib.sh"
sdk_start windows "$tree" "$work"
cd "$sdk_work" && unzip -q "$zip" || exit 1
dir=$sdk_work/tolvar-sdk-$version-win64
echo "-- contents"
unzip -l "$zip" | sed -n '4,$p' | head -n -2 | grep -v '/doc/html/.'
check "the package unpacks into tolvar-sdk-$version-win64" test -d "$dir"
check "it holds the headers, the libraries, the reference, the examples and the guide" \
  test "$(cd "$dir" && ls | tr '\n' ' ')" = "README.txt doc examples include lib "
for f in include/tolvar/exchange/JwwGaibu.h lib/libtolvar_exchange.a lib/libtolvar_common.a \
  lib/libtolvar_platform.a lib/cmake/Tolvar/TolvarConfig.cmake \
  lib/cmake/Tolvar/TolvarConfigVersion.cmake lib/pkgconfig/tolvar-exchange.pc \
  doc/html/index.html doc/html/classTJGdata.html examples/CMakeLists.txt examples/frame/frame.cpp; do
  check "it holds $f" test -f "$dir/$f"
done
check "nothing of the tool is in it" test -z "$(find "$dir" -iname 'tolvar.exe' -o -iname 'hostsim*')"
guide=$dir/README.txt
check "the guide starts with a UTF-8 mark" test "$(head -c 3 "$guide" | od -An -tx1 | tr -d ' ')" = efbbbf
check "every line of the guide ends with CR LF" \
  test "$(grep -c $'\r$' "$guide")" = "$(wc -l <"$guide")"
check "the guide is Japanese first" bash -c "head -n 1 '$guide' | grep -q '外部変形を書く人のための'"
check "the guide names the version" grep -q "Tolvar SDK $version" "$guide"

echo "-- an example built against the unpacked folder"
sdk_prefix=$dir
sdk_cmake_args=(-G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_PREFIX_PATH=$dir"
  "-DCMAKE_TOOLCHAIN_FILE=$sdk_root/cmake/mingw-w64-x86_64.cmake")
check "the examples build with the MinGW toolchain" sdk_build "$dir/examples" "$sdk_work/build" ||
  exit 1
run=$sdk_work/run
mkdir -p "$run" && cp "$sdk_work/build/frame.exe" "$run/"
cp "$sdk_root/tests/data/two-layers-cp932.txt" "$run/JWC_TEMP.TXT"
check "frame runs under Wine" sdk_run "$run/frame.exe"
check "and leaves what the host takes as the frame" \
  diff -u "$sdk_root/tests/sdk/expected/frame.txt" <(sdk_takeback "$takeback" "$run/JWC_TEMP.TXT")

[ "$failures" = 0 ] && echo "all SDK package cases passed"
exit "$failures"
