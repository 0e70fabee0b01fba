#!/usr/bin/env bash
# Two runs started at once on a fresh checkout: the demo folder is made once, and each run's
# program still has its folder after the other run has made ready. The generator is a stub
# slow enough for the two runs to overlap.
# Usage: demo_folder_race.sh SOURCE_ROOT
set -euo pipefail
source "$1/tools/demo-folder.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

generate() {
  echo "$BASHPID" >>"$work/generations"
  sleep 1
  echo empresa >NMCOM.NOM
}

# What run.sh does: make the folder, go into it, and "run the program" until the other run is
# ready too (at most 10 s); the program then reads its company register.
one_run() {
  make_demo_folder "$work/demo" generate
  cd "$work/demo"
  touch "$work/ready.$1"
  for _ in $(seq 100); do
    [ -e "$work/ready.a" ] && [ -e "$work/ready.b" ] && break
    sleep 0.1
  done
  [ -f NMCOM.NOM ] || { echo "run $1 lost its folder" >&2; return 1; }
}

(one_run a) & a=$!
(one_run b) & b=$!
rc_a=0 rc_b=0
wait "$a" || rc_a=$?
wait "$b" || rc_b=$?
made=$(wc -l <"$work/generations")
echo "run a: $rc_a, run b: $rc_b, folder made $made time(s)"
[ "$rc_a" = 0 ] && [ "$rc_b" = 0 ] && [ "$made" = 1 ]
