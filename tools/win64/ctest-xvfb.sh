#!/bin/sh
# Runs ctest (arguments passed on) with N window slots, each an Xvfb display with a wine prefix
# and a persistent wineserver of its own. Installed as $DEPS/bin/ctest-xvfb.sh by
# tools/build-env.sh.
# - NOMINA_GUI_SLOTS=N sets the number of slots (default: the cores, at least 2, at most 4);
#   1 runs the window tests one at a time, as on a single display.
# - WINEPREFIX set by the caller is the base name: slot k uses "<base>.k".
# - ctest hands out the slots as resources (a resource file written here with N `gui` slots);
#   a window test asks for one (RESOURCE_GROUPS gui:1) and gui-slot.sh, its wrapper, maps the
#   slot to its display and prefix. Other tests run on the first slot's display and prefix.
# - The servers and their helper processes are started with fds on /dev/null first: helpers
#   that a test starts would inherit ctest's output pipe and keep ctest waiting forever.
# - Each slot's desktop (wine's explorer) is made before any test: GUI tests that start together
#   on a loaded machine could otherwise each time out waiting for it and find no display.
# - One test run at a time per base prefix (other work trees on this machine may share it); a
#   server left behind by an interrupted run is killed first, its display may be gone. Every
#   display and server of the run is stopped when it ends, also when it is interrupted.
DEPS=${DEPS:-$(cd "$(dirname "$0")/.." && pwd)}
base="${WINEPREFIX:-$DEPS/wineprefix}"
lock="$base.lock"
if [ "${NOMINA_CTEST_XVFB_LOCKED:-}" != "$lock" ]; then
  flock -n -o "$lock" true || echo "ctest-xvfb: waiting for another test run using $base" >&2
  NOMINA_CTEST_XVFB_LOCKED=$lock exec flock -o -w 3600 "$lock" "$0" "$@"
fi
unset NOMINA_CTEST_XVFB_LOCKED

cores=$(nproc)
slots=${NOMINA_GUI_SLOTS:-$(( cores < 2 ? 2 : (cores > 4 ? 4 : cores) ))}
case $slots in ''|*[!0-9]*|0) echo "ctest-xvfb: NOMINA_GUI_SLOTS must be a whole number from 1 up, not '$slots'" >&2; exit 2 ;; esac

run=$(mktemp -d "${TMPDIR:-/tmp}/ctest-xvfb.XXXXXX") || exit 1
W="$DEPS/bin/wine-run.sh"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

stop_slots() {
  for k in $(seq 1 "$slots"); do
    [ -f "$run/xvfb.$k" ] || continue
    WINEPREFIX="$base.$k" /usr/lib/wine/wineserver -k >/dev/null 2>&1 </dev/null
    kill "$(cat "$run/xvfb.$k")" 2>/dev/null
  done
  rm -rf "$run"
}
trap stop_slots EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# The displays: Xvfb picks a free number itself and writes it to the file given as fd 3.
for k in $(seq 1 "$slots"); do
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$run/display.$k" >"$run/xvfb.$k.log" 2>&1 </dev/null &
  echo $! >"$run/xvfb.$k"
done
for k in $(seq 1 "$slots"); do
  tries=0
  until [ -s "$run/display.$k" ]; do
    tries=$((tries + 1))
    if [ $tries -gt 300 ] || ! kill -0 "$(cat "$run/xvfb.$k")" 2>/dev/null; then
      echo "ctest-xvfb: the display of slot $k did not start:" >&2; cat "$run/xvfb.$k.log" >&2; exit 1
    fi
    sleep 0.1
  done
  echo ":$(head -n 1 "$run/display.$k")" >"$run/display.$k"
done

# The prefixes and desktops, all at once: a first run makes each prefix, a minute or so.
preparing=
for k in $(seq 1 "$slots"); do
  (
    export DISPLAY="$(cat "$run/display.$k")" WINEPREFIX="$base.$k"
    { /usr/lib/wine/wineserver -k; /usr/lib/wine/wineserver -w; } >/dev/null 2>&1 </dev/null
    "$W" cmd /c exit >/dev/null 2>&1 </dev/null
    /usr/lib/wine/wineserver -p >/dev/null 2>&1 </dev/null
    "$W" cmd /c exit >/dev/null 2>&1 </dev/null
    "$W" rundll32.exe user32.dll,GetDesktopWindow >/dev/null 2>&1 </dev/null
    # The desktop ends a second after its last program: between two tests it went and came back
    # each time, and a test starting while it was going found no desktop ("Class does not exist",
    # "Cannot create Dialog Box") for a minute on a loaded machine. A program that waits on its
    # input for the whole run keeps it; the server's end (stop_slots) ends it.
    mkfifo "$run/keeper.$k" && "$W" cmd /c "set /p x=" <>"$run/keeper.$k" >/dev/null 2>&1 &
  ) &
  preparing="$preparing $!"
done
for p in $preparing; do wait "$p"; done

{
  printf '{"version": {"major": 1, "minor": 0}, "local": [{"gui": ['
  for k in $(seq 1 "$slots"); do
    [ "$k" -gt 1 ] && printf ', '
    printf '{"id": "%s", "slots": 1}' "$k"
  done
  printf ']}]}\n'
} >"$run/resources.json"

export NOMINA_GUI_RUN="$run" NOMINA_GUI_PREFIX_BASE="$base"
export DISPLAY="$(cat "$run/display.1")" WINEPREFIX="$base.1"
echo "ctest-xvfb: $slots window slot(s), displays $(cat "$run"/display.* | tr '\n' ' ')" >&2
ctest --resource-spec-file "$run/resources.json" "$@"
exit $?
