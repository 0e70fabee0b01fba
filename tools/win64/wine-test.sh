#!/bin/sh
# Runs a Windows test program under wine64 for ctest (tests/CMakeLists.txt registers it);
# installed as $DEPS/bin/wine-test.sh by tools/build-env.sh. The exit status is the program's.
# The program writes into a file that is followed onto this script's output until the program
# ends: processes that wine starts on the program's behalf (a child's console host, a child it
# leaves) inherit the program's output, and on ctest's own pipe they kept a test "running" long
# after it had ended, until they went.
dir=$(mktemp -d "${TMPDIR:-/tmp}/wine-test.XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT
: >"$dir/out"
exec 3<&0
"$(dirname "$0")/wine-run.sh" "$@" <&3 >"$dir/out" 2>&1 3<&- &
program=$!
exec 3<&-
tail -s 0.1 --pid="$program" -f "$dir/out"
wait "$program"
