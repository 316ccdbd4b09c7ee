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
include/tolvar/exchange.h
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
lib/pkgconfig/tolvar-exchange-c.pc
lib/pkgconfig/tolvar-exchange.pc
EXAMPLES/CMakeLists.txt
EXAMPLES/c/count_loaded.c
EXAMPLES/c/frame.c
EXAMPLES/count/count.cpp
EXAMPLES/csharp/Frame.cs
EXAMPLES/csharp/Frame.exe.config
EXAMPLES/frame/frame.cpp
EXAMPLES/python/frame.py
EXAMPLES/python/frame.bat
EXAMPLES/python/lengths.py
EXAMPLES/recolour/recolour.cpp
LIST
  if [ "$sdk_mode" = windows ]; then
    printf '%s\n' README.txt bin/tolvar_exchange.dll bin/tolvar-takeback.exe bin/hostsim.exe \
      lib/libtolvar_exchange_c.dll.a lib/tolvar_exchange.def lib/tolvar_exchange.lib \
      python/tolvar/__init__.py
  else
    printf '%s\n' bin/tolvar-takeback lib/libtolvar_exchange_c.so lib/libtolvar_exchange_c.so.1 \
      lib/libtolvar_exchange_c.so.1.3.0 lib/python3/site-packages/tolvar/__init__.py
  fi
)
expected=$(sed "s|^EXAMPLES/|$sdk_exampledir/|" <<<"$expected" | sort)
installed=$(cd "$sdk_prefix" && find . \( -type f -o -type l \) ! -path "./$sdk_docdir/html/*" |
  sed 's|^\./||; s|TolvarTargets-[a-z]*\.cmake|TolvarTargets-CONFIG.cmake|' | sort)
check "the prefix holds the library, its headers, the package and the examples, nothing else" \
  diff -u <(echo "$expected") <(echo "$installed")
check "the class reference is installed" test -f "$sdk_prefix/$sdk_docdir/html/classTJGdata.html"
# The headers hold the public face: no friend, no type of the reader's
# insides, no forward declaration of a class they do not define.
insides=$(grep -nE '\bfriend\b|\bdetail\b|\bFieldsOf\b|\bFields\b|\bLineSink\b|\bParsedPiece\b|^ *(class|struct) [A-Za-z_]+;' \
  "$sdk_prefix"/include/tolvar/exchange/*.h "$sdk_prefix"/include/tolvar/common/*.h)
check "the installed headers name none of the class's insides" test -z "$insides"
[ -n "$insides" ] && echo "$insides"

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
if [ "$sdk_mode" = windows ]; then
  check "it needs no DLL but the system's, with no flag of its own" \
    sdk_system_dlls_only "$sdk_work/consumer/consumer.exe"
fi

# consumer_c_writes EXE: the C consumer's lines, as the host takes them.
consumer_c_writes() {
  rm -f "$reemitted"
  local out
  out=$(sdk_run "$1" "$(sdk_path "$fixture")" "$(sdk_path "$reemitted")" | tr -d '\r')
  echo "   $out"
  test "$out" = "read 8 entities, wrote 3 lines through C 10300" &&
    diff -u <(sdk_takeback "$takeback" "$fixture" --all | grep '^adds   line') \
      <(sdk_takeback "$takeback" "$reemitted" --all | grep '^adds   line')
}
# exported_names LIBRARY: the names the C library gives out.
exported_names() {
  if [ "$sdk_mode" = windows ]; then
    x86_64-w64-mingw32-objdump -p "$1" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/s/^\s*\[ *[0-9]*\] //p'
  else
    nm -D --defined-only "$1" | awk '{print $3}' | grep -v '^TOLVAR_'
  fi
}
echo "-- the C library"
if [ "$sdk_mode" = windows ]; then library=$sdk_prefix/bin/tolvar_exchange.dll; else library=$sdk_prefix/lib/libtolvar_exchange_c.so.1; fi
names=$(exported_names "$library")
echo "   $(wc -l <<<"$names") names given out"
check "it gives out the tolvar_ functions of the header and nothing else" \
  diff -u <(grep -o '^TOLVAR_API [^(]*(' "$sdk_prefix/include/tolvar/exchange.h" | grep -o 'tolvar_[a-z_0-9]*(' | tr -d '(' | sort) \
    <(sort <<<"$names")
if [ "$sdk_mode" = windows ]; then
  check "the DLL needs the system's DLLs alone" sdk_system_dlls_only "$library"
  check "the import library for Visual C++ names every function" \
    test "$(llvm-nm "$sdk_prefix/lib/tolvar_exchange.lib" | grep -c ' __imp_tolvar_')" = "$(wc -l <<<"$names")"
  check "the .def file lists every function" \
    diff -u <(sort <<<"$names") <(sed -n 's/^ *\(tolvar_[a-z_0-9]*\).*/\1/p' "$sdk_prefix/lib/tolvar_exchange.def" | sort)
else
  check "its soname carries the major version" \
    bash -c "objdump -p '$library' | grep -q 'SONAME *libtolvar_exchange_c.so.1$'"
fi

echo "-- a C consumer of the C library (find_package(Tolvar COMPONENTS c))"
if [ "$sdk_mode" = windows ]; then
  cp "$sdk_prefix/bin/tolvar_exchange.dll" "$sdk_work/consumer/"
  check "it needs tolvar_exchange.dll and the system's DLLs alone" \
    sdk_system_dlls_only "$sdk_work/consumer/consumer-c.exe" tolvar_exchange.dll
fi
check "it reads the drawing and writes its lines again" consumer_c_writes "$sdk_work/consumer/consumer-c$sdk_exe"
rm -rf "$sdk_work/wrong" && mkdir -p "$sdk_work/wrong"
printf 'cmake_minimum_required(VERSION 3.20)\nproject(W LANGUAGES NONE)\nset(CMAKE_SIZEOF_VOID_P 8)\nfind_package(Tolvar 1.3 REQUIRED COMPONENTS fortran)\n' \
  >"$sdk_work/wrong/CMakeLists.txt"
check "a component the package lacks is not found" \
  bash -c "! cmake -S '$sdk_work/wrong' -B '$sdk_work/wrong/build' '-DCMAKE_PREFIX_PATH=$sdk_prefix' >'$sdk_work/wrong.log' 2>&1"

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
check "make builds it with the flags pkg-config gives" \
  make -s -C "$sdk_work/make" "${flags[@]}" consumer-pc >"$sdk_work/make.log" 2>&1
rm -f "$reemitted"
check "that program reads and writes the drawing too" \
  sdk_run "$sdk_work/make/consumer-pc$sdk_exe" "$(sdk_path "$fixture")" "$(sdk_path "$reemitted")"
check "what it wrote holds what it read" \
  diff -u <(sdk_takeback "$takeback" "$fixture" --all) <(sdk_takeback "$takeback" "$reemitted" --all)
if [ "$sdk_mode" = windows ]; then
  check "it needs no DLL but the system's, with no flag of its own" \
    sdk_system_dlls_only "$sdk_work/make/consumer-pc.exe"
fi
flags=(CC="$sdk_cc" "PKG_CONFIG=env PKG_CONFIG_LIBDIR=$sdk_prefix/lib/pkgconfig pkg-config")
check "make builds the C consumer with the flags pkg-config gives for the C library" \
  make -s -C "$sdk_work/make" "${flags[@]}" consumer-c-pc >"$sdk_work/make-c.log" 2>&1
if [ "$sdk_mode" = windows ]; then
  cp "$sdk_prefix/bin/tolvar_exchange.dll" "$sdk_work/make/"
  check "it reads the drawing and writes its lines again" consumer_c_writes "$sdk_work/make/consumer-c-pc.exe"
else
  LD_LIBRARY_PATH="$sdk_prefix/lib" check "it reads the drawing and writes its lines again" \
    consumer_c_writes "$sdk_work/make/consumer-c-pc"
fi

[ "$failures" = 0 ] && echo "all consumer cases passed"
exit "$failures"
