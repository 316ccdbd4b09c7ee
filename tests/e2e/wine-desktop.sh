# Shared by the end-to-end tests: an X server on a free display and a Wine
# prefix of the test's own, both cleaned up however the test ends. Sourced.
#   e2e_start WORKDIR     sets DISPLAY and WINEPREFIX, makes the prefix once

e2e_cleanup() {
  [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null || true
  [ -n "${E2E_XVFB_PID:-}" ] && kill "$E2E_XVFB_PID" 2>/dev/null || true
}

e2e_start() {
  local work=$1
  mkdir -p "$work"
  trap e2e_cleanup EXIT
  # -displayfd picks a free display and prints its number: a fixed number
  # would collide with another run on the same machine.
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  E2E_XVFB_PID=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
  export DISPLAY=":$(head -n1 "$work/display")"
  export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  # Code page 932 and a Japanese UTF-8 file-name charset, as on the host's machines.
  export LC_ALL=ja_JP.UTF-8
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot -i >/dev/null 2>&1
    wineserver -w
  fi
}

# A Unix path as Wine's Z: drive sees it.
e2e_winpath() {
  local p
  p=$(realpath -m "$1")
  echo "Z:${p//\//\\}"
}

# "down XX WINDOW" for each key-down and "up XX" for each key-up that the
# playback of key string $2 sends, typed into window $1, as the dry run of
# KEYS_EXE ($e2e_keys_exe) prints them.
events_of() {
  wine "$e2e_keys_exe" --wait 0 "$2" | tr -d '\r' |
    awk -v w="$1" '$1 == "down" { print "down", $2, w } $1 == "up" { print "up", $2 }'
}

# The same from the host's log, from line $2 on (1 when not given); key-ups
# go to whichever window has the focus by then, so only the key-downs keep
# their window. Esc is the test's own.
events_logged() {
  tail -n +"${2:-1}" "$1" |
    awk '$1 == "key" && $4 != "1B" { if ($3 == "down") print "down", $4, $2; else print "up", $4 }'
}
