#!/usr/bin/env bash
# The whole loop under Wine: the example transformations built against the
# installed Windows package, each started by the stand-in host as the host
# starts a transformation (the exchange file written beside the program, the
# program run and waited for), and what the host took back from the file it
# left checked against the expectations of the native test.
#   examples-e2e.sh HOSTSIM_EXE TREE WORKDIR
set -uo pipefail
hostsim=$1 tree=$2 work=$3
source "$(dirname "$0")/../sdk/sdk-lib.sh"
sdk_start windows "$tree" "$work/sdk"
source "$(dirname "$0")/wine-desktop.sh"
e2e_start "$work"
plan=$sdk_plan every_kind=$sdk_every_kind
sdk_examples_built

# through_host CASE EXAMPLE FIXTURE: the host hands FIXTURE to the example in
# run/CASE (with recolour.txt holding $settings when that is set) and logs
# what it takes back; the log's "adds" lines against expected/CASE.txt.
through_host() {
  local name=$1 example=$2 fixture=$3 folder=$work/run/$2-$1
  sdk_case_folder "$folder"
  cp "$sdk_work/examples/$example.exe" "$folder/"
  # The C ones load the class's DLL from beside themselves.
  case $example in *-c | *-loaded) cp "$sdk_prefix/bin/tolvar_exchange.dll" "$folder/" ;; esac
  timeout 120 wine "$hostsim" --log "$(e2e_winpath "$folder/host.log")" \
    --exchange "$(e2e_winpath "$fixture")" --start "$(e2e_winpath "$folder/$example.exe")"
  echo "   what the host logged for $name:"
  e2e_host_said "$folder/host.log" | sed 's/^/     /'
  check "$name: the host takes back what the native run wrote" \
    diff -u "$sdk_expected/$name.txt" <(grep '^adds' "$folder/host.log")
  check "$name: the program ended with 0" grep -qx 'exit 0' "$folder/host.log"
}

through_host frame frame "$plan"
through_host frame-every-kind frame "$every_kind"
# The frame in C through the DLL writes what the C++ frame writes.
through_host frame frame-c "$plan"
through_host frame-every-kind frame-c "$every_kind"
check "frame-c needs tolvar_exchange.dll and the system's DLLs alone" \
  sdk_system_dlls_only "$sdk_work/examples/frame-c.exe" tolvar_exchange.dll
# The DLL's functions looked up by name at run time, as other languages do.
through_host count-loaded count-loaded "$plan"
check "count-loaded imports nothing of the DLL: it looks the functions up" \
  sdk_system_dlls_only "$sdk_work/examples/count-loaded.exe"
settings=$sdk_recolour_settings through_host recolour recolour "$plan"
through_host count count "$plan"
through_host count-every-kind count "$every_kind"

[ "$failures" = 0 ] && echo "all loop cases passed"
exit "$failures"
