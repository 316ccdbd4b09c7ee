# Wine and a display for the Windows programs: one home for the environment,
# the prefix, Xvfb and the drive paths. Sourced by the CTest runner, the demo
# and the end-to-end tests; plain sh, so that the runner can use it too.

# The environment of a Wine prefix of our own: code page 932 as the ANSI
# code page (the host is a Japanese Windows program), no debug output, no
# Mono or Gecko installer.
wine_env() {
  export WINEPREFIX="$1"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  export LC_ALL=ja_JP.UTF-8
}

# Makes $WINEPREFIX on first use, once, even when several programs start
# together.
wine_prefix_ready() {
  [ -f "$WINEPREFIX/system.reg" ] && [ -f "$WINEPREFIX/drive_c/windows/Fonts/marlett.ttf" ] &&
    return 0
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      wineboot -i >/dev/null 2>&1
      wineserver -w
    fi
    wine_caption_font
  ) 9>"$WINEPREFIX.lock"
}

# The unit tests' prefix draws on no screen: Wine's null display driver lets
# a test make real windows (the controls' peers) and send them messages with
# no X server, and the windows never wait for a window manager. Set once,
# while no process of the prefix runs, so that its desktop starts with it.
wine_null_display() {
  [ -f "$WINEPREFIX/.null-display" ] && return 0
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.null-display" ]; then
      wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1 &&
        wineserver -w && touch "$WINEPREFIX/.null-display"
    fi
  ) 9>"$WINEPREFIX.lock"
}

# Wine draws the buttons of a title bar (minimise, maximise, close) with its
# font Marlett. Debian's Wine 8.0 looks for its own fonts in the folder beside
# its data folder (/usr/share/fonts) rather than in it (/usr/share/wine/fonts),
# misses them and draws the letters "0 1 r" instead; a copy in the prefix's
# Fonts folder, where Windows keeps its fonts, is found.
wine_caption_font() {
  fonts="$WINEPREFIX/drive_c/windows/Fonts"
  [ -f "$fonts/marlett.ttf" ] || [ ! -f /usr/share/wine/fonts/marlett.ttf ] && return 0
  mkdir -p "$fonts" && cp /usr/share/wine/fonts/marlett.ttf "$fonts/marlett.ttf.part" &&
    mv "$fonts/marlett.ttf.part" "$fonts/marlett.ttf"
}

# On an X server without a window manager (the tests' and benchmarks' Xvfb)
# Wine is told that no window is managed. Otherwise it waits, at every hiding
# of a window with a caption, up to 2 s for a window manager that never
# confirms it: the stand-in host stood still that long after closing each
# dialog, and every click after the first waited for it. With a window
# manager, or on Wine's virtual desktop, there is no such wait.
wine_no_window_manager() {
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
}

# Starts Xvfb on a free display (-displayfd: a fixed number would collide
# with another run on the same machine); sets DISPLAY and WINE_XVFB_PID.
#   xvfb_start WORKDIR [WIDTHxHEIGHTxDEPTH]
xvfb_start() {
  mkdir -p "$1"
  rm -f "$1/display"
  Xvfb -displayfd 3 -screen 0 "${2:-1024x768x24}" -nolisten tcp 3>"$1/display" 2>/dev/null &
  WINE_XVFB_PID=$!
  for _ in $(seq 100); do [ -s "$1/display" ] && break; sleep 0.1; done
  [ -s "$1/display" ] || { echo "Xvfb did not start"; return 1; }
  export DISPLAY=":$(head -n1 "$1/display")"
}

# Ends the prefix's processes and the X server started here.
wine_stop() {
  [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null || true
  [ -n "${WINE_XVFB_PID:-}" ] && kill "$WINE_XVFB_PID" 2>/dev/null || true
}

# A Unix path as Wine's Z: drive sees it.
wine_path() {
  p=$(realpath -m "$1")
  printf 'Z:%s\n' "$(printf '%s' "$p" | tr '/' '\\')"
}
