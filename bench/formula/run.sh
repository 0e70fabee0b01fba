#!/bin/sh
# Formula benchmark: the same formulas evaluated by our expression machine, by Lua 5.4 (the
# formulas translated by formula_bench.lua and compiled once with load) and by CPython (eval of
# precompiled code), side by side. The three sides first write each formula's value; a
# disagreement fails the run. Prints the load average at the start, each side's processor
# seconds (with --runs N, the median of N runs with their minimum and maximum) and the ratios
# "Lua 5.4 / ours" and "CPython / ours".
#   bench/formula/run.sh [--runs N] [BUILD_DIR] [EVALUATIONS]   (defaults: 1, build/native, 1000000)
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
runs=1
if [ "$1" = "--runs" ]; then
    runs=$2
    shift 2
fi
build=${1:-$root/build/native}
evaluations=${2:-1000000}
formulas=$here/formulas.txt
variables=$here/variables.txt
count=$(grep -c "	" "$formulas")
rounds=$((evaluations / count))
lua=${LUA:-lua5.4}
python=${PYTHON:-python3}

echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
ninja -C "$build" formula_bench >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The values first: every side must give the same for every formula.
"$build/bin/formula_bench" "$formulas" "$variables" 0 "$work/ours.values" >/dev/null
"$lua" "$here/formula_bench.lua" "$formulas" "$variables" 0 "$work/lua.values" >/dev/null
"$python" "$here/formula_bench.py" "$formulas" "$variables" 0 "$work/python.values" >/dev/null
for side in lua python; do
    if ! cmp -s "$work/ours.values" "$work/$side.values"; then
        echo "the formulas' values differ between ours and $side (formula, value):" >&2
        diff "$work/ours.values" "$work/$side.values" >&2 || true
        exit 1
    fi
done

# Each side's seconds, run after run, the sides interleaved so that a change of load falls on all.
i=0
while [ "$i" -lt "$runs" ]; do
    "$build/bin/formula_bench" "$formulas" "$variables" "$rounds" >>"$work/ours.runs"
    "$lua" "$here/formula_bench.lua" "$formulas" "$variables" "$rounds" >>"$work/lua.runs"
    "$python" "$here/formula_bench.py" "$formulas" "$variables" "$rounds" >>"$work/python.runs"
    i=$((i + 1))
done

# The runs' checksums must agree as the values did.
checks=$(cat "$work"/*.runs | sed 's/.*(check \(.*\))/\1/' | sort -u | wc -l)
if [ "$checks" -ne 1 ]; then
    echo "the sides' checksums differ:" >&2
    cat "$work"/*.runs >&2
    exit 1
fi

# "median min max" of a side's seconds.
stats() {
    cut -d' ' -f2 "$work/$1.runs" | sort -n | awk '{ v[NR] = $1 }
        END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.3f %.3f %.3f\n", m, v[1], v[NR] }'
}
ours=$(stats ours)
luas=$(stats lua)
pythons=$(stats python)
evals=$(head -n1 "$work/ours.runs" | cut -d' ' -f3)
show() {
    if [ "$runs" -gt 1 ]; then
        echo "$2" | awk -v side="$1" -v n="$runs" -v e="$evals" \
            '{ printf "%-8s %s s for %d evaluations (median of %d runs, min %s, max %s)\n", side, $1, e, n, $2, $3 }'
    else
        echo "$2" | awk -v side="$1" -v e="$evals" '{ printf "%-8s %s s for %d evaluations\n", side, $1, e }'
    fi
}
show ours "$ours"
show "Lua 5.4" "$luas"
show CPython "$pythons"
echo "$ours $luas $pythons" | awk '{ printf "Lua 5.4 / ours %.2f\nCPython / ours %.2f\n", $4 / $1, $7 / $1 }'
