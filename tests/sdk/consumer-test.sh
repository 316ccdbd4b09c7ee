#!/usr/bin/env bash
# The installed package as its consumer meets it: installed into a fresh
# prefix, it holds the library, its headers, the CMake package, the
# pkg-config file, the reference and the examples and nothing else; a
# separate project configured with only CMAKE_PREFIX_PATH finds it at the
# version asked for, compiles every installed header on its own beside
# folders of its own named common/, platform/ and exchange/, links a program
# and runs it on a drawing; a Makefile does the same with pkg-config.
#   consumer-test.sh native|windows TREE TAKEBACK_EXE WORKDIR
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/sdk-lib.sh"
sdk_start "$1" "$2" "$4"
takeback=$3
fixture=$sdk_root/tests/data/two-layers-cp932.txt

echo "-- install into $sdk_prefix"
check "the tree installs" sdk_install || { cat "$sdk_work/install.log"; exit 1; }
expected=$(
  cat <<LIST
include/tolvar/common/MyFunc.h
include/tolvar/common/TextFile.h
include/tolvar/exchange/JwwGaibu.h
include/tolvar/exchange/JwwLines.h
include/tolvar/exchange/SharedText.h
include/tolvar/platform/ProgramFolder.h
lib/cmake/Tolvar/TolvarConfig.cmake
lib/cmake/Tolvar/TolvarConfigVersion.cmake
lib/cmake/Tolvar/TolvarTargets-CONFIG.cmake
lib/cmake/Tolvar/TolvarTargets.cmake
lib/libtolvar_common.a
lib/libtolvar_exchange.a
lib/libtolvar_platform.a
lib/pkgconfig/tolvar-exchange.pc
EXAMPLES/CMakeLists.txt
EXAMPLES/count/count.cpp
EXAMPLES/frame/frame.cpp
EXAMPLES/recolour/recolour.cpp
LIST
  [ "$sdk_mode" = windows ] && echo README.txt
)
examples=$sdk_docdir/examples
[ "$sdk_mode" = windows ] && examples=examples
expected=$(sed "s|^EXAMPLES/|$examples/|" <<<"$expected" | sort)
installed=$(cd "$sdk_prefix" && find . \( -type f -o -type l \) ! -path "./$sdk_docdir/html/*" |
  sed 's|^\./||; s|TolvarTargets-[a-z]*\.cmake|TolvarTargets-CONFIG.cmake|' | sort)
check "the prefix holds the library, its headers, the package and the examples, nothing else" \
  diff -u <(echo "$expected") <(echo "$installed")
check "the class reference is installed" test -f "$sdk_prefix/$sdk_docdir/html/classTJGdata.html"

echo "-- a consumer's CMake project"
consumer=$sdk_root/tests/sdk/consumer
check "it configures with only CMAKE_PREFIX_PATH and builds, every header alone" \
  sdk_build "$consumer" "$sdk_work/consumer"
grep -o 'installed headers: .*' "$sdk_work/consumer.log" || true
reemitted=$sdk_work/reemitted.txt
out=$(sdk_run "$sdk_work/consumer/consumer$sdk_exe" "$(sdk_path "$fixture")" "$(sdk_path "$reemitted")" |
  tr -d '\r')
echo "   $out"
check "the consumer reads the drawing and writes it out again" \
  test "$out" = "read 8 entities, wrote 20 lines; the consumer's own common/ too"
check "what it wrote holds what it read" \
  diff -u <(sdk_takeback "$takeback" "$fixture" --all) <(sdk_takeback "$takeback" "$reemitted" --all)

echo "-- the version file"
for wanted in 1.3 1.0 1.4 2.0; do
  rm -rf "$sdk_work/version"
  if cmake -S "$sdk_root/tests/sdk/version" -B "$sdk_work/version" "-DCMAKE_PREFIX_PATH=$sdk_prefix" \
    "-DWANTED=$wanted" >"$sdk_work/version-$wanted.log" 2>&1; then found=yes; else found=no; fi
  case $wanted in 1.3 | 1.0) want=yes ;; *) want=no ;; esac
  check "find_package(Tolvar $wanted) finds 1.3.0: $want" test "$found" = "$want"
done

echo "-- the same consumer from a Makefile with pkg-config"
cp -r "$consumer" "$sdk_work/make"
flags=(CXX="$sdk_cxx" "PKG_CONFIG=env PKG_CONFIG_LIBDIR=$sdk_prefix/lib/pkgconfig pkg-config")
[ "$sdk_mode" = windows ] && flags+=(LDFLAGS=-static)
check "make builds it with the flags pkg-config gives" \
  make -s -C "$sdk_work/make" "${flags[@]}" consumer-pc >"$sdk_work/make.log" 2>&1
rm -f "$reemitted"
check "that program reads and writes the drawing too" \
  sdk_run "$sdk_work/make/consumer-pc$sdk_exe" "$(sdk_path "$fixture")" "$(sdk_path "$reemitted")"
check "what it wrote holds what it read" \
  diff -u <(sdk_takeback "$takeback" "$fixture" --all) <(sdk_takeback "$takeback" "$reemitted" --all)

[ "$failures" = 0 ] && echo "all consumer cases passed"
exit "$failures"
