# Shared by the tests of the installed package: a build tree installed into a
# fresh prefix, a project configured against it as a consumer configures one
# (CMAKE_PREFIX_PATH, and for Windows the MinGW toolchain file), and the
# programs it builds run natively or under Wine. Sourced.
#   sdk_start native|windows TREE WORK

sdk_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$sdk_root/tests/lib/check.sh"

sdk_start() {
  sdk_mode=$1 sdk_tree=$(realpath "$2") sdk_work=$3
  rm -rf "$sdk_work" && mkdir -p "$sdk_work" || exit 1
  sdk_work=$(realpath "$sdk_work")
  sdk_prefix=$sdk_work/prefix
  sdk_cmake_args=(-G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_PREFIX_PATH=$sdk_prefix")
  if [ "$sdk_mode" = windows ]; then
    sdk_cmake_args+=("-DCMAKE_TOOLCHAIN_FILE=$sdk_root/cmake/mingw-w64-x86_64.cmake")
    sdk_cxx=x86_64-w64-mingw32-g++-posix sdk_cc=x86_64-w64-mingw32-gcc-posix sdk_exe=.exe sdk_docdir=doc
    source "$sdk_root/scripts/lib/wine.sh"
  else
    sdk_cxx=${CXX:-g++} sdk_cc=${CC:-gcc} sdk_exe= sdk_docdir=share/doc/tolvar
  fi
}

# The tree installed as a user installs it: everything a plain install takes.
sdk_install() {
  cmake --install "$sdk_tree" --prefix "${1:-$sdk_prefix}" >"$sdk_work/install.log" 2>&1
}

# sdk_build SOURCE BUILD [CMAKE ARGS...]: configured against the prefix and
# built, warnings as errors; the output kept in BUILD.log.
sdk_build() {
  local source=$1 build=$2
  shift 2
  { cmake -S "$source" -B "$build" "${sdk_cmake_args[@]}" \
      "-DCMAKE_CXX_FLAGS=-Wall -Wextra -Wpedantic -Werror" "-DCMAKE_C_FLAGS=-Wall -Wextra -Wpedantic -Werror" "$@" &&
      cmake --build "$build"; } >"$build.log" 2>&1 || { tail -n 30 "$build.log"; return 1; }
}

# A path as the programs of this mode take it.
sdk_path() {
  if [ "$sdk_mode" = windows ]; then wine_path "$1"; else realpath -m "$1"; fi
}

# Runs a program of this mode: natively, or under Wine in the tree's prefix.
sdk_run() {
  if [ "$sdk_mode" = windows ]; then "$sdk_tree/wine-run.sh" "$@"; else "$@"; fi
}

# sdk_takeback TAKEBACK FILE [--all]: what the host would add from FILE, as
# the stand-in host logs it (or with every entity listed), as plain lines.
sdk_takeback() {
  sdk_run "$1" ${3:-} "$(sdk_path "$2")" | tr -d '\r'
}

# sdk_system_dlls_only EXE [DLL...]: the DLLs a Windows program imports are
# the system's own and the DLLs named (a program that needs the compiler's
# DLLs does not start on a bare Windows).
sdk_system_dlls_only() {
  local exe=$1 dll wrong=0
  shift
  local allowed=" $(echo "$* kernel32.dll msvcrt.dll user32.dll gdi32.dll shell32.dll advapi32.dll winmm.dll ole32.dll comctl32.dll comdlg32.dll imm32.dll" | tr 'A-Z' 'a-z') "
  for dll in $(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z'); do
    case $allowed in *" $dll "*) ;; *) case $dll in api-ms-win-*) ;; *) echo "   $exe needs $dll"; wrong=1 ;; esac ;; esac
  done
  return $wrong
}
