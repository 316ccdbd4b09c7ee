# Shared by the end-to-end tests: an X server on a free display and a Wine
# prefix of the test's own, both cleaned up however the test ends; for the
# tests of a program that the stand-in host starts, its run folder and the
# host's start. Sourced.
#   e2e_start WORKDIR     sets DISPLAY and WINEPREFIX, makes the prefix once
#   e2e_setup WORKDIR HOSTSIM_EXE PROGRAM NAME DRAWING
#                         e2e_start, then a fresh $run folder in WORKDIR with
#                         PROGRAM copied in as NAME; the host and the drawing
#                         ($drawing) it shows kept for e2e_host

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/wine.sh"

e2e_start() {
  local work=$1
  mkdir -p "$work"
  trap wine_stop EXIT
  xvfb_start "$work" || exit 1
  wine_env "$work/prefix"
  wine_prefix_ready
  wine_no_window_manager
}

e2e_setup() {
  e2e_start "$1"
  e2e_hostsim=$2 drawing=$5
  run="$1/run"
  rm -rf "$run" && mkdir -p "$run" && cp "$3" "$run/$4"
}

# e2e_host SECONDS LOG [HOSTSIM OPTIONS...]: the stand-in host on $drawing,
# logging to LOG, ended after SECONDS; run as the command in the array
# $e2e_host_as says when it is set (a user with fewer rights).
e2e_host() {
  local seconds=$1 log=$2
  shift 2
  timeout "$seconds" ${e2e_host_as[@]+"${e2e_host_as[@]}"} wine "$e2e_hostsim" \
    --log "$(e2e_winpath "$log")" --drawing "$drawing" "$@"
}

# What the host logged but the keys, for a failure's report.
e2e_host_said() { grep -v '^key ' "$1" 2>/dev/null || true; }

e2e_winpath() { wine_path "$1"; }

# "down XX WINDOW" for each key-down and "up XX" for each key-up that the
# playback of key string $2 sends, typed into window $1, as the dry run of
# KEYS_EXE ($e2e_keys_exe) prints them.
events_of() {
  wine "$e2e_keys_exe" --wait 0 "$2" | tr -d '\r' |
    awk -v w="$1" '$1 == "down" { print "down", $2, w } $1 == "up" { print "up", $2 }'
}

# The same from the host's log, from line $2 on (1 when not given); key-ups
# go to whichever window has the focus by then, so only the key-downs keep
# their window.
events_logged() {
  tail -n +"${2:-1}" "$1" |
    awk '$1 == "key" { if ($3 == "down") print "down", $4, $2; else print "up", $4 }'
}

# Compares expected events ($1) with logged ones ($2) as diff -u does. An
# expected line that begins with "?" is one the platform may or may not
# deliver (a key the test itself holds through the X server reaches the host
# only when the host's window is under the pointer): it is no difference
# when it is absent, and taken once when it is there.
events_differ() {
  local optional required
  optional=$(grep '^?' <<<"$1" | cut -c2- || true)
  required=$(grep -v '^?' <<<"$1" || true)
  diff -u <(echo "$required") <(awk -v optional="$optional" '
    BEGIN { n = split(optional, o, "\n"); for (i = 1; i <= n; i++) if (o[i] != "") left[o[i]]++ }
    ($0 in left) && left[$0] > 0 { left[$0]--; next }
    { print }' <<<"$2")
}
