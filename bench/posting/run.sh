#!/usr/bin/env bash
# Posting benchmark: the same program (posting_bench) natively and, built for win64, under
# wine64, each over a fresh demo company; prints every figure side by side with the ratio
# wine/native. Goals: post_seconds <= 1.5 natively for 10,000 employees x 60 concepts, and
# under wine within 1.5 times the native figure.
#   bench/posting/run.sh [EMPLOYEES] [--native-only]     (default 10000)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
employees=${1:-10000}
work=${TMPDIR:-/tmp}/posting_bench.$$
trap 'rm -rf "$work"' EXIT
mkdir -p "$work"

ninja -C "$root/build/native" posting_bench >/dev/null
"$root/build/native/bin/posting_bench" "$work/native" "$employees" >"$work/native.txt"

if [ "${2:-}" != "--native-only" ]; then
  NOMINA_ROOT=$root
  export JOBS=${JOBS:-3}
  source "$root/tools/build-env.sh"
  { ensure_packages && build_cross_deps && configure_win64 && build_tree win64 --target posting_bench; } >"$work/build.log" 2>&1 ||
    { cat "$work/build.log"; exit 1; }
  export WINEPREFIX=${WINEPREFIX:-$DEPS/wineprefix-bench}
  (cd "$work" && "$DEPS/bin/wine-run.sh" "$root/build/win64/bin/posting_bench.exe" wine "$employees") | tr -d '\r' >"$work/wine.txt"
  /usr/lib/wine/wineserver -w || true
else
  cp "$work/native.txt" "$work/wine.txt"
fi

printf '%-26s %14s %14s %8s\n' figure native wine wine/nat
join <(sort "$work/native.txt") <(sort "$work/wine.txt") |
  awk '{ r = ($2 != 0) ? $3 / $2 : 0; printf "%-26s %14.6g %14.6g %8.2f\n", $1, $2, $3, r }' |
  sort -k1,1
