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
    sdk_exampledir=examples
    source "$sdk_root/scripts/lib/wine.sh"
  else
    sdk_cxx=${CXX:-g++} sdk_cc=${CC:-gcc} sdk_exe= sdk_docdir=share/doc/tolvar
    sdk_exampledir=share/doc/tolvar/examples
  fi
}

# The drawings the examples are run on: one in two layers as the host
# writes it (code page 932), one of every line kind (UTF-8), and one with no
# entity; what the host must take back from each run, in
# tests/sdk/expected/CASE.txt; and recolour's settings (layer 2-5 into
# colour 6).
sdk_plan=$sdk_root/tests/data/two-layers-cp932.txt
sdk_every_kind=$sdk_root/tests/data/every-line-kind.txt
sdk_empty=$sdk_root/tests/data/empty-drawing.txt
sdk_expected=$sdk_root/tests/sdk/expected
sdk_recolour_settings=$'layer-group=2\r\nlayer=5\r\ncolour=6\r\n'

# The tree installed and its examples built against it, as a user builds
# them, into $sdk_work/examples; a failure of either ends the test.
sdk_examples_built() {
  check "the tree installs" sdk_install || { cat "$sdk_work/install.log"; exit 1; }
  check "the installed examples build against the package" \
    sdk_build "$sdk_prefix/$sdk_exampledir" "$sdk_work/examples" || exit 1
}

# sdk_case_folder FOLDER: a fresh folder for one run of an example, holding
# recolour.txt with $settings when that is set.
sdk_case_folder() {
  rm -rf "$1" && mkdir -p "$1" || return 1
  if [ -n "${settings:-}" ]; then printf '%s' "$settings" >"$1/recolour.txt"; fi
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
