# Shared by scripts/test and scripts/demo: installs what the builds need when
# it is missing (so that a second run is quick) and builds the two trees.
# Sourced, not run.

TOLVAR_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# One build job per processor unless TOLVAR_JOBS says otherwise.
TOLVAR_JOBS=${TOLVAR_JOBS:-$(nproc 2>/dev/null || echo 2)}

# The Debian packages of both builds and their tests.
TOLVAR_PACKAGES=(
  cmake ninja-build g++ googletest libbenchmark-dev clang libclang-rt-dev clang-format
  g++-mingw-w64-x86-64 wine wine64 xvfb xdotool fonts-noto-cjk imagemagick locales
  librsvg2-bin icoutils unzip binutils-mingw-w64-x86-64
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

ensure_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
}

# Wine takes the system's ANSI code page (932, as on the host's machines) and
# its file-name charset from a Japanese UTF-8 locale, which must exist.
ensure_japanese_locale() {
  locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$' && return 0
  echo "Generating the ja_JP.UTF-8 locale"
  as_root localedef -i ja_JP -c -f UTF-8 ja_JP.UTF-8
}

ensure_tools() {
  ensure_packages "${TOLVAR_PACKAGES[@]}"
  ensure_japanese_locale
}

# The native tree: every library, the unit tests under the sanitizers, the
# command-line tools and the benchmarks.
build_native() {
  cmake -S "$TOLVAR_ROOT" -B "$TOLVAR_ROOT/build/native" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DTOLVAR_SANITIZE=ON -DTOLVAR_WERROR=ON -DTOLVAR_BENCH=ON >/dev/null
  cmake --build "$TOLVAR_ROOT/build/native" -j "$TOLVAR_JOBS"
}

# The Windows tree, cross-compiled with MinGW-w64; its programs run under Wine.
build_windows() {
  cmake -S "$TOLVAR_ROOT" -B "$TOLVAR_ROOT/build/windows" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$TOLVAR_ROOT/cmake/mingw-w64-x86_64.cmake" -DTOLVAR_WERROR=ON >/dev/null
  cmake --build "$TOLVAR_ROOT/build/windows" -j "$TOLVAR_JOBS"
}

# Every C++ source of ours in the style of .clang-format.
check_format() {
  (cd "$TOLVAR_ROOT" && git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror)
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
