# Fails when C++ of the window library, the grid or the application calls a function by name
# that the READMEs do not list, or when a screen builds a library object from a positional
# argument array or reads, writes or sends to library objects by hand.
# Fails too when C++ of the application reads or sets a public variable by a name written at the
# use instead of through the handle its subsystem declares once (PublicName in a globals.h).
# Usage: cmake -DROOT=<checkout> -P check_calls.cmake
#
# A call by name is rt::runtime().call("NAME", ...), rtCall("NAME", ...) or
# callIfDefined("NAME", ...). The names a script or the application may replace, which C++ keeps
# calling by name, are listed in the section "## Called by name from C++" of source/README.md
# and app/README.md, each `NAME` in backticks.
cmake_policy(SET CMP0007 NEW)
if(NOT ROOT)
  message(FATAL_ERROR "check_calls.cmake: ROOT is not set")
endif()

set(allowed "")
foreach(readme IN ITEMS source/README.md app/README.md)
  if(NOT EXISTS "${ROOT}/${readme}")
    continue()
  endif()
  file(READ "${ROOT}/${readme}" text)
  string(FIND "${text}" "## Called by name from C++" at)
  if(at EQUAL -1)
    continue()
  endif()
  string(SUBSTRING "${text}" ${at} -1 section)
  string(LENGTH "## Called by name from C++" skip)
  string(SUBSTRING "${section}" ${skip} -1 section)
  string(FIND "${section}" "\n## " end)
  if(NOT end EQUAL -1)
    string(SUBSTRING "${section}" 0 ${end} section)
  endif()
  string(REGEX MATCHALL "`[A-Z_][A-Z0-9_]*`" names "${section}")
  string(REPLACE "`" "" names "${names}")
  list(APPEND allowed ${names})
endforeach()

set(wrong "")
file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/source/*.cpp" "${ROOT}/source/*.h" "${ROOT}/grid/*.cpp"
     "${ROOT}/grid/*.h" "${ROOT}/app/*.cpp" "${ROOT}/app/*.h")
foreach(file IN LISTS files)
  file(STRINGS "${ROOT}/${file}" lines REGEX "(call|rtCall|callIfDefined)\\([ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX MATCHALL "(^|[^A-Za-z0-9_])(call|rtCall|callIfDefined)\\([ \t]*\"[A-Za-z_][A-Za-z0-9_]*\"" calls "${line}")
    foreach(call IN LISTS calls)
      string(REGEX REPLACE ".*\"([A-Za-z_][A-Za-z0-9_]*)\"$" "\\1" name "${call}")
      list(FIND allowed "${name}" known)
      if(known EQUAL -1)
        list(APPEND wrong "${file} calls ${name} by name")
      endif()
    endforeach()
  endforeach()
  # A public variable named at the use: var("NAME"), setPublic("NAME", v) and the like. Only the
  # files that declare the handles write the names; a name built at run time ("CON_" + c) passes.
  if(NOT file MATCHES "(^|/)globals\\.h$" AND NOT file MATCHES "^app/shell/publics\\.(h|cpp)$")
    set(by_name "(var|textVar|numberVar|logicalVar|setPublic|setCallerVar)\\([ \t]*\"[A-Za-z_][A-Za-z0-9_]*\"[ \t]*[,)]")
    file(STRINGS "${ROOT}/${file}" lines REGEX "${by_name}")
    foreach(line IN LISTS lines)
      string(REGEX MATCHALL "(^|[^A-Za-z0-9_])${by_name}" uses "${line}")
      foreach(use IN LISTS uses)
        string(REGEX REPLACE ".*\"([A-Za-z_][A-Za-z0-9_]*)\".*" "\\1" name "${use}")
        list(APPEND wrong "${file} names the public variable ${name} at the use: declare it once in its subsystem's globals.h and use the handle (pub::${name})")
      endforeach()
    endforeach()
  endif()
  if(file MATCHES "^app/[^/]+/screens/")
    set(by_hand "(^|[^A-Za-z0-9_])(a\\[[0-9]+\\][ \t]*=([^=]|$)|getData\\(|setData\\(|sel::)")
    file(STRINGS "${ROOT}/${file}" lines REGEX "${by_hand}")
    foreach(line IN LISTS lines)
      # The line's ";" would split the report into list elements.
      string(REPLACE ";" "" line "${line}")
      string(STRIP "${line}" line)
      list(APPEND wrong "${file} builds or reaches a library object by hand: ${line}")
    endforeach()
  endif()
endforeach()
if(wrong)
  list(LENGTH wrong n)
  list(JOIN wrong "\n  " text)
  message(FATAL_ERROR "${n} calls by name not listed in the READMEs, screens off their typed faces, or public variables named at the use:\n  ${text}")
endif()
message(STATUS "calls: none by name outside the READMEs' lists, no screen off its typed faces, no public variable named at the use")
