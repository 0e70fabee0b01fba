#!/usr/bin/env bash
# Posting benchmark: the same program (posting_bench) natively and, built for win64, under
# wine64, each over a fresh demo company; prints every figure side by side with the ratio
# wine/native, each the median of the runs with its minimum and maximum. The posting's floor
# (the same rows written through the table engine alone) is timed in the same run, and
# post_over_floor is the ratio of the two.
# Goals: post_seconds <= 0.6 natively for 10,000 employees x 62 concepts and post_over_floor
# <= 2; under wine post_seconds within 1.1 times the native figure; reverse_seconds <= 0.2
# natively and within 1.5 times that under wine.
#   bench/posting/run.sh [EMPLOYEES] [--native-only] [--runs N]     (default 10000, 1 run)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
employees=10000
native_only=false
runs=1
while [ $# -gt 0 ]; do
  case $1 in
    --native-only) native_only=true ;;
    --runs) runs=$2; shift ;;
    --runs=*) runs=${1#--runs=} ;;
    *) employees=$1 ;;
  esac
  shift
done
work=${TMPDIR:-/tmp}/posting_bench.$$
trap 'rm -rf "$work"' EXIT
mkdir -p "$work"

echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
ninja -C "$root/build/native" posting_bench >/dev/null

if ! $native_only; then
  NOMINA_ROOT=$root
  export JOBS=${JOBS:-2}
  source "$root/tools/build-env.sh"
  { ensure_packages && build_cross_deps && configure_win64 && build_tree win64 --target posting_bench; } >"$work/build.log" 2>&1 ||
    { cat "$work/build.log"; exit 1; }
  export WINEPREFIX=${WINEPREFIX:-$DEPS/wineprefix-bench}
fi

for i in $(seq 1 "$runs"); do
  "$root/build/native/bin/posting_bench" "$work/native" "$employees" >"$work/native_$i.txt"
  if ! $native_only; then
    (cd "$work" && "$DEPS/bin/wine-run.sh" "$root/build/win64/bin/posting_bench.exe" wine "$employees") |
      tr -d '\r' >"$work/wine_$i.txt"
    /usr/lib/wine/wineserver -w || true
  fi
done
$native_only && for i in $(seq 1 "$runs"); do cp "$work/native_$i.txt" "$work/wine_$i.txt"; done
python3 "$here/summary.py" "$work" "$work"
