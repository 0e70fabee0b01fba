#!/usr/bin/env bash
# Start-up benchmark: builds bench_frame for win64 and runs it under wine64 + Xvfb in a
# scratch folder; it prints the load average at the start, the median time of each step of
# INICIAL, both sides' medians with their minimum and maximum, and the ratio (goal <= 1.5).
# With --calls it takes two runs under WINEDEBUG=+timestamp,+relay instead and prints, step by
# step of the second, the calls into the system that cost under Wine (calls_per_step.py).
# With --instructions it takes two runs under callgrind instead and prints the instructions of
# each step of the second, and of the window-only program (instructions_per_step.py): figures
# that do not depend on the machine's load.
# With --messages it also counts the messages of each step; with --shot FILE it saves the screen
# after an untimed first start as a PNG, for a byte comparison before and after a change.
#   bench/frame/run.sh [RUNS] [--messages] [--shot FILE]      (default 5)
#   bench/frame/run.sh --calls
#   bench/frame/run.sh --instructions
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
calls=
instructions=
if [ "${1:-}" = --calls ]; then calls=1; set -- 2; fi
if [ "${1:-}" = --instructions ]; then instructions=1; set -- 2; fi
runs=5
extra=()
while [ $# -gt 0 ]; do
  case $1 in
    --messages) extra+=(--messages) ;;
    --shot) extra+=(--shot "$(realpath -m "$2")"); shift ;;
    *) runs=$1 ;;
  esac
  shift
done
work=${TMPDIR:-/tmp}/frame_bench.$$
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/run"

NOMINA_ROOT=$root
export JOBS=${JOBS:-2}
source "$root/tools/build-env.sh"
{ ensure_packages && build_cross_deps && configure_win64 && build_tree win64 --target bench_frame; } >"$work/build.log" 2>&1 ||
  { cat "$work/build.log"; exit 1; }
export WINEPREFIX=${WINEPREFIX:-$DEPS/wineprefix-bench}
# One Xvfb of our own; the wine server of this prefix is started inside it and ended with it,
# one run at a time per prefix.
if [ -n "$calls" ]; then
  (cd "$work/run" && flock -w 3600 "$WINEPREFIX.lock" xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
    WINEDEBUG=+timestamp,+relay "$0/bin/wine-run.sh" "$1" "$2" 2>"$3" >/dev/null; rc=$?
    /usr/lib/wine/wineserver -k >/dev/null 2>&1; exit $rc' \
    "$DEPS" "$root/build/win64/bin/bench_frame.exe" "$runs" "$work/trace.txt")
  python3 "$here/calls_per_step.py" "$work/trace.txt"
  exit
fi
if [ -n "$instructions" ]; then
  mkdir -p "$work/counts"
  (cd "$work/run" && flock -w 3600 "$WINEPREFIX.lock" xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
    WINEDEBUG=-all WINEPREFIX="$WINEPREFIX" WINEDLLOVERRIDES="mscoree,mshtml=" valgrind --tool=callgrind \
      --trace-children=yes --callgrind-out-file="$3/cg.%p" /usr/lib/wine/wine64 "$1" "$2" >/dev/null 2>&1; rc=$?
    /usr/lib/wine/wineserver -k >/dev/null 2>&1; exit $rc' \
    "$DEPS" "$root/build/win64/bin/bench_frame.exe" "$runs" "$work/counts")
  python3 "$here/instructions_per_step.py" "$work"/counts/cg.*
  exit
fi
(cd "$work/run" && flock -w 3600 "$WINEPREFIX.lock" xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
  "$0/bin/wine-run.sh" "$@"; rc=$?; /usr/lib/wine/wineserver -k >/dev/null 2>&1; exit $rc' \
  "$DEPS" "$root/build/win64/bin/bench_frame.exe" "$runs" "${extra[@]}") 2>/dev/null | tr -d '\r' | grep -v '^\[?\]'
