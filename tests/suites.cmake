# Read by ctest when it starts (a TEST_INCLUDE_FILES script written by nomina_add_suites in
# tests/CMakeLists.txt): lists the GoogleTest cases of one test program and registers one ctest
# test per suite, running `program --gtest_filter=Suite.*`. A process per suite instead of per
# case: under wine a process start costs more than most cases.
#
# Set by the caller: SUITES_PROGRAM, SUITES_EMULATOR (may be empty), SUITES_WRAPPER (words put
# before the emulator in each test's command, bracket-quoted; may be empty), SUITES_CMAKE (the cmake
# program), SUITES_WORKDIR, SUITES_XMLDIR (under the working folder: a program under wine takes
# a path from / as one on its current drive; one report per suite, counted by test.sh),
# SUITES_LIST (the cache of registrations), SUITES_PROPERTIES (the properties of every suite,
# as set_tests_properties text).
if(NOT EXISTS "${SUITES_PROGRAM}")
  add_test(NOT_BUILT "${SUITES_PROGRAM}")
  return()
endif()

# The list is made again only when the program (or this file) changed: listing under wine
# takes a second.
if(NOT EXISTS "${SUITES_LIST}" OR "${SUITES_PROGRAM}" IS_NEWER_THAN "${SUITES_LIST}"
   OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${SUITES_LIST}" OR "${SUITES_INCLUDE}" IS_NEWER_THAN "${SUITES_LIST}")
  execute_process(COMMAND ${SUITES_EMULATOR} "${SUITES_PROGRAM}" --gtest_list_tests
    WORKING_DIRECTORY "${SUITES_WORKDIR}" TIMEOUT 120
    OUTPUT_VARIABLE listing RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(WARNING "Cannot list the tests of ${SUITES_PROGRAM} (${rc}): ${err}")
    add_test(LIST_FAILED "${SUITES_PROGRAM}" --gtest_list_tests)
    return()
  endif()
  # Suite lines start in column 0 with an identifier (an instantiation's name and "/" maybe
  # before it) and end in "."; case lines are indented. The listing is matched as one text:
  # parameter values printed on case lines may hold ";" or "[", which a CMake list would split on.
  string(REPLACE "\r" "" listing "\n${listing}")
  string(REGEX MATCHALL "\n[A-Za-z_][A-Za-z0-9_/]*\\." suites "${listing}")
  set(script "")
  foreach(suite IN LISTS suites)
    string(REGEX REPLACE "^\n(.*)\\.$" "\\1" suite "${suite}")
    if(suite MATCHES "^DISABLED_")
      continue()
    endif()
    # A suite run per case: its case lines (indented, up to the next suite line).
    set(tests "${suite}")
    # No IN_LIST: a policy set here would leak into ctest's own files, with a warning each.
    list(FIND SUITES_PER_CASE "${suite}" per_case)
    if(per_case GREATER -1)
      string(REGEX MATCH "\n${suite}\\.[^\n]*((\n  [^\n]*)*)" block "${listing}")
      string(REGEX MATCHALL "\n  [A-Za-z0-9_/]+" cases "${CMAKE_MATCH_1}")
      set(tests "")
      foreach(c IN LISTS cases)
        string(STRIP "${c}" c)
        if(NOT c MATCHES "^DISABLED_")
          list(APPEND tests "${suite}.${c}")
        endif()
      endforeach()
    endif()
    foreach(test IN LISTS tests)
      set(filter "${test}")
      if(test STREQUAL suite)
        set(filter "${suite}.*")
      endif()
      string(REPLACE "/" "_" xml "${test}")
      string(APPEND script "add_test([=[${test}]=] ${SUITES_WRAPPER}${SUITES_EMULATOR} "
        "[=[${SUITES_PROGRAM}]=] [=[--gtest_filter=${filter}]=] "
        "[=[--gtest_output=xml:${SUITES_XMLDIR}/${xml}.xml]=])\n"
        "set_tests_properties([=[${test}]=] PROPERTIES "
        "WORKING_DIRECTORY [=[${SUITES_WORKDIR}]=] ${SUITES_PROPERTIES})\n")
    endforeach()
  endforeach()
  file(WRITE "${SUITES_LIST}" "${script}")
endif()
file(MAKE_DIRECTORY "${SUITES_WORKDIR}/${SUITES_XMLDIR}")
include("${SUITES_LIST}")

# Two programs with a suite of the same name would share one test name and one report, and one
# of them would never run: such a name is a failing test of its own.
file(STRINGS "${SUITES_LIST}" registered REGEX "^add_test")
foreach(line IN LISTS registered)
  string(REGEX REPLACE "^add_test\\(\\[=\\[([^]]*)\\]=\\].*" "\\1" name "${line}")
  get_property(seen GLOBAL PROPERTY NOMINA_SUITE_NAMES)
  list(FIND seen "${name}" seen_at)
  if(seen_at GREATER -1)
    add_test(DUPLICATE_SUITE_NAME_${name} "${SUITES_CMAKE}" -E false)
  endif()
  set_property(GLOBAL APPEND PROPERTY NOMINA_SUITE_NAMES "${name}")
endforeach()
