#!/usr/bin/env bash
# Installs what is missing, builds the native, sanitizer and win64 trees, and runs their tests.
# Knobs: SKIP_NATIVE=1, SKIP_ASAN=1, SKIP_WIN64=1, JOBS=N, NOMINA_DEPS=<cross prefix>,
# WERROR=1 (warnings fail the build; the default when CI=true), NOMINA_GUI_SLOTS=N (window tests
# run N at a time, each on a display and wine prefix of its own; tools/win64/ctest-xvfb.sh).
# Every tree keeps its asserts (NOMINA_KEEP_ASSERTS in CMakeLists.txt): the tests run against them.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
NOMINA_ROOT=$PWD
source tools/build-env.sh

start=$SECONDS
ensure_packages
if [ "${SKIP_WIN64:-0}" != 1 ]; then build_cross_deps; fi
log "set-up done ($((SECONDS - start)) s)"
# The three trees take about 3 GB; say so plainly before a build dies half-way on a full disk.
if [ "$(free_gib .)" -lt 4 ]; then
  log "only $(free_gib .) GB free on $(df -P . | awk 'NR==2 {print $6}'): the build needs about 4 GB"
fi

trees=()
[ "${SKIP_NATIVE:-0}" = 1 ] || trees+=(native)
[ "${SKIP_ASAN:-0}" = 1 ] || trees+=(asan)
[ "${SKIP_WIN64:-0}" = 1 ] || trees+=(win64)

for t in "${trees[@]}"; do
  t0=$SECONDS
  case $t in
    # -g1: line tables for stack traces, a third of the disk that full debug information takes.
    native) configure_tree native -DCMAKE_BUILD_TYPE=RelWithDebInfo \
              -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1" ;;
    # -O1 -g1: a quarter less compile time than -O2 -g, and reports still carry file:line.
    asan)   configure_tree asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNOMINA_SANITIZE=ON \
              -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" ;;
    win64)  configure_win64 ;;
  esac
  case $t in
    # The sanitizer tree builds only the programs its tests run (no benches, no demo generator).
    asan) build_tree "$t" --target test_programs ;;
    *)    build_tree "$t" ;;
  esac
  log "built $t ($((SECONDS - t0)) s)"
done

failed=0
summary=()
n_passed=0
n_failed=0
for t in "${trees[@]}"; do
  t0=$SECONDS
  log "testing $t"
  out=build/$t/ctest.log
  rc=0
  rm -rf "build/$t/testwork/reports"
  case $t in
    # Under a loaded machine wine now and then fails to start a test process (it ends at once
    # with no output); such a test gets one more run. A test that fails twice still fails.
    # The suites under wine spend part of their time waiting (the screen, timers, child
    # programs): on fewer than four cores four of them at a time fill those waits (two cores:
    # the win64 suites 781 -> 675 s).
    win64) (cd build/win64 && "$DEPS/bin/ctest-xvfb.sh" -j"$(( JOBS < 4 ? 4 : JOBS ))" --output-on-failure --no-tests=error \
              --repeat until-pass:2) 2>&1 | tee "$out" || rc=$? ;;
    *)     (cd "build/$t" && ctest -j"$JOBS" --output-on-failure --no-tests=error) 2>&1 | tee "$out" || rc=$? ;;
  esac
  [ "$rc" -eq 0 ] || failed=1
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of' "$out" | tail -1 || true)
  # A ctest test runs a whole suite: the cases are counted from the suites' reports.
  read -r c_passed c_failed c_skipped < <(count_cases "build/$t/testwork/reports")
  summary+=("$t: ${line:-no ctest summary (exit $rc)}; cases: $c_passed passed, $c_failed failed, $c_skipped skipped ($((SECONDS - t0)) s)")
  if [[ $line =~ ([0-9]+)\ tests?\ failed\ out\ of\ ([0-9]+) ]]; then
    n_failed=$((n_failed + BASH_REMATCH[1]))
    n_passed=$((n_passed + BASH_REMATCH[2] - BASH_REMATCH[1]))
  fi
done

echo
for s in "${summary[@]}"; do echo "$s"; done
echo "total time: $((SECONDS - start)) s"
echo "ctest tests: $n_passed passed, $n_failed failed"
exit $failed
