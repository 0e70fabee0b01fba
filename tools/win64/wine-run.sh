#!/bin/sh
# Runs a Windows program under wine64; also the CMake emulator of the win64 tree. The exit
# status is the program's. Installed as $DEPS/bin/wine-run.sh by tools/build-env.sh.
DEPS=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX="${WINEPREFIX:-$DEPS/wineprefix}" WINEARCH=win64
export WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1 </dev/null; /usr/lib/wine/wineserver -w
  # This wine does not read the packaged fonts from /usr/share/wine/fonts; the prefix needs its own copy.
  cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
fi
if [ ! -f "$WINEPREFIX/.nomina-r2" ]; then
  # No post-mortem debugger: an unhandled exception then ends the program with the exception
  # code as exit status (0xC0000005 gives 5) and wine prints the faulting address. With the
  # default debugger the backtrace is printed but the exit status is 0, so a crash would pass.
  /usr/lib/wine/wine64 reg add "HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug" \
    /v Debugger /t REG_SZ /d "" /f >/dev/null 2>&1 </dev/null && touch "$WINEPREFIX/.nomina-r2"
fi
if [ ! -f "$WINEPREFIX/.nomina-r3" ]; then
  # Xvfb runs no window manager: managed windows make wine wait up to 2 s for the manager on
  # every hide and destroy. Unmanaged windows show and go at once.
  /usr/lib/wine/wine64 reg add "HKCU\\Software\\Wine\\X11 Driver" /v Managed /t REG_SZ /d N /f \
    >/dev/null 2>&1 </dev/null && touch "$WINEPREFIX/.nomina-r3"
fi
# With no server running, wine would start one that inherits this program's output and keeps
# whoever reads it (ctest) waiting until the server ends, minutes later: start it first, on
# /dev/null. With a server running this only finds it and ends.
/usr/lib/wine/wineserver >/dev/null 2>&1 </dev/null
exec /usr/lib/wine/wine64 "$@"
