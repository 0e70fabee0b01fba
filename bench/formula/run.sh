#!/bin/sh
# Formula benchmark: the same formulas evaluated by our expression machine and by python3
# eval of precompiled code, side by side. Prints both times and "ratio python/ours".
#   bench/formula/run.sh [BUILD_DIR] [EVALUATIONS]   (defaults: build/native, 1000000)
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build/native}
evaluations=${2:-1000000}
count=$(grep -c "	" "$here/formulas.txt")
rounds=$((evaluations / count))
ninja -C "$build" formula_bench >/dev/null
ours=$("$build/bin/formula_bench" "$here/formulas.txt" "$here/variables.txt" "$rounds")
python=$(python3 "$here/formula_bench.py" "$here/formulas.txt" "$here/variables.txt" "$rounds")
echo "$ours"
echo "$python"
echo "$ours" "$python" | awk '{ printf "ratio python/ours %.2f\n", $7 / $2 }'
