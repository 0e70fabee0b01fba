#!/bin/sh
# Runs ctest (arguments passed on) under one Xvfb with one persistent wineserver. Installed as
# $DEPS/bin/ctest-xvfb.sh by tools/build-env.sh.
# - The server and its helper processes are started with fds on /dev/null first: helpers that
#   a test starts would inherit ctest's output pipe and keep ctest waiting forever.
# - The desktop (wine's explorer) is made before any test: GUI tests that start together
#   on a loaded machine could otherwise each time out waiting for it and find no display.
# - One test run at a time per prefix (other work trees on this machine share it); a server
#   left behind by an interrupted run is killed first, its display may be gone.
DEPS=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX="${WINEPREFIX:-$DEPS/wineprefix}"
lock="$WINEPREFIX.lock"
flock -n -o "$lock" true || echo "ctest-xvfb: waiting for another test run using $WINEPREFIX" >&2
exec flock -o -w 3600 "$lock" xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
  W="$0/bin/wine-run.sh"; export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  { /usr/lib/wine/wineserver -k; /usr/lib/wine/wineserver -w; } >/dev/null 2>&1 </dev/null
  "$W" cmd /c exit >/dev/null 2>&1 </dev/null
  /usr/lib/wine/wineserver -p >/dev/null 2>&1 </dev/null
  "$W" cmd /c exit >/dev/null 2>&1 </dev/null
  "$W" rundll32.exe user32.dll,GetDesktopWindow >/dev/null 2>&1 </dev/null
  ctest "$@"; rc=$?; /usr/lib/wine/wineserver -k; exit $rc' "$DEPS" "$@"
