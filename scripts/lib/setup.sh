# Shared by scripts/test and scripts/demo: installs what the builds need when
# it is missing (so that a second run is quick) and builds the two trees.
# Sourced, not run.

TOLVAR_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# One build job per processor unless TOLVAR_JOBS says otherwise.
TOLVAR_JOBS=${TOLVAR_JOBS:-$(nproc 2>/dev/null || echo 2)}

# The Debian packages, in groups that say what each is for: what the demo
# needs (the Windows build and Wine on a virtual display), and what the tests
# need besides. One group a line: a description, "|", the packages.
TOLVAR_DEMO_GROUPS=(
  "the build tools (CMake, Ninja)|cmake ninja-build"
  "the Windows cross compiler (MinGW-w64)|g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64"
  "Wine with its own fonts, a Japanese font and the locales|wine wine64 fonts-wine fonts-noto-cjk locales"
  "a virtual display, a mouse driver for it and screenshots (Xvfb, xdotool, ImageMagick)|xvfb xdotool imagemagick"
)
TOLVAR_TEST_GROUPS=(
  "the native compilers, sanitizers and style check (g++, clang, clang-format)|g++ clang libclang-rt-dev clang-format"
  "the test and benchmark libraries (GoogleTest, Google Benchmark)|googletest libbenchmark-dev"
  "the checkers of pictures and of the package (rsvg-convert, xmllint, wrestool, unzip)|librsvg2-bin libxml2-utils icoutils unzip"
  "the class reference and the installed package's consumers (Doxygen, pkg-config, make)|doxygen pkg-config make"
  "the consumers in other languages and the import library for Visual C++ (pytest, Mono's C# compiler, llvm-dlltool)|python3-pytest mono-mcs mono-runtime llvm"
)

# Installing needs root: without it, and without sudo, the set-up says what
# it would install and ends before it tries anything.
#   require_root WHAT
require_root() {
  [ "$(id -u)" -eq 0 ] && return 0
  command -v sudo >/dev/null 2>&1 && return 0
  echo "Missing: $1" >&2
  echo "Installing that needs root: run as root or install sudo, then run this script again." >&2
  exit 1
}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# The packages of a list that are not installed.
missing_packages() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
  done
}

# apt-get's output cut down to a few lines: how much it fetches, then how far
# the download and the set-up are, every quarter of the way. All of it goes
# to the log.
apt_progress() {
  awk -v logfile="$1" '
    { print >> logfile; fflush(logfile) }
    /newly installed/ { total = $1 + $3 }
    /^Need to get / {
      size = $0; sub(/^Need to get /, "", size); sub(/ of archives.*/, "", size)
      printf "   %d to install, %s to download\n", total, size; fflush()
    }
    function step(what, n) {
      if (total > 0 && int(4 * n / total) > shown[what]) {
        shown[what] = int(4 * n / total)
        printf "   %s %d of %d\n", what, n, total; fflush()
      }
    }
    /^Get:/ { step("downloaded", ++got) }
    /^Setting up / { step("set up", ++set) }'
}

# Installs the packages of each group "description|packages" that are
# missing, with a line for each group and apt-get's progress below it.
ensure_package_groups() {
  local group todo=() missing
  for group in "$@"; do
    missing=$(missing_packages ${group#*|} | tr '\n' ' ')
    [ -n "$missing" ] && todo+=("${group%%|*}|${missing% }")
  done
  [ ${#todo[@]} -eq 0 ] && return 0
  require_root "the Debian packages $(printf '%s' "${todo[*]#*|}" | tr -s ' ')"
  local log="$TOLVAR_ROOT/build/apt.log"
  mkdir -p "$TOLVAR_ROOT/build" && : >"$log"
  echo "Installing the Debian packages that are missing (${#todo[@]} groups; apt-get's output in $log)"
  echo "-- the package lists (apt-get update)"
  if ! as_root apt-get update -q >>"$log" 2>&1; then
    tail -n 20 "$log"
    echo "apt-get update failed: is the package archive reachable?" >&2
    exit 1
  fi
  for group in "${todo[@]}"; do
    echo "-- ${group%%|*}: ${group#*|}"
    if ! as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q ${group#*|} 2>&1 |
      apt_progress "$log"; then
      tail -n 20 "$log"
      echo "apt-get install failed; its whole output is in $log" >&2
      exit 1
    fi
  done
}

# Installs the packages named, as one group.
ensure_packages() {
  ensure_package_groups "the packages this script needs|$*"
}

# Wine takes the system's ANSI code page (932, as on the host's machines) and
# its file-name charset from a Japanese UTF-8 locale, which must exist.
ensure_japanese_locale() {
  locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$' && return 0
  require_root "the ja_JP.UTF-8 locale"
  echo "Generating the ja_JP.UTF-8 locale"
  as_root localedef -i ja_JP -c -f UTF-8 ja_JP.UTF-8
}

# Everything that the builds and their tests need.
ensure_tools() {
  ensure_package_groups "${TOLVAR_DEMO_GROUPS[@]}" "${TOLVAR_TEST_GROUPS[@]}"
  ensure_japanese_locale
}

# What the demo needs: the Windows build, Wine and a virtual display.
ensure_demo_tools() {
  ensure_package_groups "${TOLVAR_DEMO_GROUPS[@]}"
  ensure_japanese_locale
}

# The native tree: every library, the unit tests under the sanitizers, the
# command-line tools and the benchmarks.
build_native() {
  cmake -S "$TOLVAR_ROOT" -B "$TOLVAR_ROOT/build/native" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DTOLVAR_SANITIZE=ON -DTOLVAR_WERROR=ON -DTOLVAR_BENCH=ON -DTOLVAR_TESTS=ON >/dev/null
  cmake --build "$TOLVAR_ROOT/build/native" -j "$TOLVAR_JOBS"
}

# The Windows tree, cross-compiled with MinGW-w64; its programs run under Wine.
build_windows() {
  cmake -S "$TOLVAR_ROOT" -B "$TOLVAR_ROOT/build/windows" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$TOLVAR_ROOT/cmake/mingw-w64-x86_64.cmake" -DTOLVAR_WERROR=ON \
    -DTOLVAR_TESTS=ON >/dev/null
  cmake --build "$TOLVAR_ROOT/build/windows" -j "$TOLVAR_JOBS"
}

# Our C++ sources, new files too, relative to the root.
our_sources() {
  (cd "$TOLVAR_ROOT" && git ls-files --cached --others --exclude-standard '*.cpp' '*.h' |
    while IFS= read -r f; do if [ -f "$f" ]; then echo "$f"; fi; done)
}

# Every C++ source of ours in the style of .clang-format; a file that is not
# is named, with the command that puts it right.
check_format() {
  local bad=() f
  # All at once first; one by one only to name those that are not.
  (cd "$TOLVAR_ROOT" && our_sources | xargs clang-format --dry-run -Werror >/dev/null 2>&1) &&
    return 0
  while IFS= read -r f; do
    (cd "$TOLVAR_ROOT" && clang-format --dry-run -Werror "$f" >/dev/null 2>&1) || bad+=("$f")
  done < <(our_sources)
  if [ ${#bad[@]} -eq 0 ]; then
    echo "clang-format failed:"
    (cd "$TOLVAR_ROOT" && our_sources | xargs clang-format --dry-run -Werror 2>&1 | tail -n 20)
    return 1
  fi
  echo "These files are not in the style of .clang-format:"
  printf '  %s\n' "${bad[@]}"
  echo "Put each right with clang-format -i FILE; here: clang-format -i ${bad[*]}"
  return 1
}

# The fuzz target, built by clang with libFuzzer and the sanitizers, run for a
# bounded time from its seed corpus.
run_fuzzers() {
  local tree="$TOLVAR_ROOT/build/fuzz" failed=0
  CC=clang CXX=clang++ cmake -S "$TOLVAR_ROOT" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTOLVAR_SANITIZE=ON -DTOLVAR_FUZZ=ON >/dev/null
  cmake --build "$tree" --target fuzz_reader fuzz_keys fuzz_helpers fuzz_settings -j "$TOLVAR_JOBS"
  # target, seconds; about two minutes in all.
  for run in reader:45 keys:25 helpers:20 settings:30; do
    local name=${run%%:*} seconds=${run##*:} dict=()
    [ -f "$TOLVAR_ROOT/fuzz/$name.dict" ] && dict=(-dict="$TOLVAR_ROOT/fuzz/$name.dict")
    # What a fuzzer finds failing is kept under fuzz/crashes, where the
    # ordinary builds replay it as a test once it is committed.
    mkdir -p "$tree/corpus/$name" "$TOLVAR_ROOT/fuzz/crashes/$name"
    echo "-- $name for $seconds s"
    if ! "$tree/fuzz/fuzz_$name" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
      -print_final_stats=1 -artifact_prefix="$TOLVAR_ROOT/fuzz/crashes/$name/" "${dict[@]}" \
      "$tree/corpus/$name" "$TOLVAR_ROOT/fuzz/corpus/$name" >"$tree/$name.log" 2>&1; then
      tail -n 40 "$tree/$name.log"
      failed=1
    fi
    grep -E '^(#[0-9]+ *DONE|stat::number_of_executed_units|stat::average_exec_per_sec)' \
      "$tree/$name.log" || true
    grep -oE 'cov: [0-9]+ ft: [0-9]+' "$tree/$name.log" | tail -n 1 || true
  done
  return "$failed"
}

# Ends every process of the Windows tree's Wine prefix.
stop_wine() {
  (
    source "$TOLVAR_ROOT/scripts/lib/wine.sh"
    wine_env "$TOLVAR_ROOT/build/windows/wineprefix"
    wine_stop
  )
}
