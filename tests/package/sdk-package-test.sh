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
check "it holds the programs, the headers, the libraries, the reference, the examples, the Python package and the guide" \
  test "$(cd "$dir" && ls | tr '\n' ' ')" = "README.txt bin doc examples include lib python "
for f in include/tolvar/exchange/JwwGaibu.h include/tolvar/exchange.h lib/libtolvar_exchange.a \
  lib/libtolvar_common.a lib/libtolvar_platform.a lib/cmake/Tolvar/TolvarConfig.cmake \
  lib/cmake/Tolvar/TolvarConfigVersion.cmake lib/pkgconfig/tolvar-exchange.pc \
  lib/pkgconfig/tolvar-exchange-c.pc lib/libtolvar_exchange_c.dll.a lib/tolvar_exchange.lib \
  lib/tolvar_exchange.def bin/tolvar_exchange.dll bin/hostsim.exe bin/tolvar-takeback.exe \
  python/tolvar/__init__.py doc/html/index.html doc/html/classTJGdata.html \
  examples/CMakeLists.txt examples/frame/frame.cpp examples/c/frame.c examples/c/count_loaded.c \
  examples/csharp/Frame.cs examples/python/frame.py examples/python/frame.bat; do
  check "it holds $f" test -f "$dir/$f"
done
check "nothing of the tool is in it" test -z "$(find "$dir" -iname 'tolvar.exe')"
check "the batch file of the Python example ends its lines with CR LF" \
  test "$(grep -c $'\r$' "$dir/examples/python/frame.bat")" = "$(wc -l <"$dir/examples/python/frame.bat")"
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
for frame in frame frame-c; do
  rm -rf "$run" && mkdir -p "$run" && cp "$sdk_work/build/$frame.exe" "$run/"
  [ "$frame" = frame-c ] && cp "$dir/bin/tolvar_exchange.dll" "$run/"
  cp "$sdk_root/tests/data/two-layers-cp932.txt" "$run/JWC_TEMP.TXT"
  check "$frame runs under Wine" sdk_run "$run/$frame.exe"
  check "and leaves what the host takes as the frame" \
    diff -u "$sdk_root/tests/sdk/expected/frame.txt" <(sdk_takeback "$takeback" "$run/JWC_TEMP.TXT")
done
check "the package's own tolvar-takeback says the same" \
  diff -u "$sdk_root/tests/sdk/expected/frame.txt" <(sdk_takeback "$dir/bin/tolvar-takeback.exe" "$run/JWC_TEMP.TXT")

[ "$failures" = 0 ] && echo "all SDK package cases passed"
exit "$failures"
