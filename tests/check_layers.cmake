# Fails when an include in the window library runs against its layers.
# Usage: cmake -DROOT=<checkout> [-DSTAMP=<file>] -P check_layers.cmake
#
# ROOT/source/README.md names the layers in one line, top first:
#   Layers, from the top: `chat`, `browses`, ..., `base`.
# and the leaves in another:
#   Leaves: `winapi`, `data`, ...
# A file in a layer folder may include headers of its own folder, of the layers below it and of
# the leaves; a leaf includes only leaves; nothing under source/ includes grid/ or app/. The
# headers at the top of source/ count as the bottom layer (handles.h), except win.h, the
# library's entry, which only what stands outside source/ includes.
if(NOT ROOT)
  message(FATAL_ERROR "check_layers.cmake: ROOT is not set")
endif()
file(READ "${ROOT}/source/README.md" readme)
string(REGEX MATCH "Layers, from the top:[^\n]*" layer_line "${readme}")
string(REGEX MATCH "Leaves:[^\n]*" leaf_line "${readme}")
if(NOT layer_line OR NOT leaf_line)
  message(FATAL_ERROR "${ROOT}/source/README.md names no layers (\"Layers, from the top:\" and \"Leaves:\")")
endif()
string(REGEX MATCHALL "`[a-z0-9_]+`" layers "${layer_line}")
string(REGEX MATCHALL "`[a-z0-9_]+`" leaves "${leaf_line}")
string(REPLACE "`" "" layers "${layers}")
string(REPLACE "`" "" leaves "${leaves}")
list(REVERSE layers)   # bottom first: a folder's rank is its index

# The rank of a path under source/: a layer's index, -1 for a leaf, "" for the entry.
function(rank_of path out)
  if(path MATCHES "^source/([^/]+)/")
    set(folder "${CMAKE_MATCH_1}")
    list(FIND layers "${folder}" r)
    if(r EQUAL -1)
      list(FIND leaves "${folder}" l)
      if(l EQUAL -1)
        message(FATAL_ERROR "${path}: folder source/${folder} is neither a layer nor a leaf of source/README.md")
      endif()
      set(r -1)
    endif()
  elseif(path STREQUAL "source/win.h" OR path STREQUAL "source/win.cpp")
    set(r "")
  else()
    set(r 0)
  endif()
  set(${out} "${r}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/source/*.h" "${ROOT}/source/*.cpp")
set(wrong "")
foreach(file IN LISTS files)
  rank_of("${file}" from)
  if(from STREQUAL "")
    continue()
  endif()
  file(STRINGS "${ROOT}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"(source|grid|app)/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" target "${line}")
    if(target MATCHES "^(grid|app)/")
      list(APPEND wrong "${file} includes ${target}: the window library does not include ${CMAKE_MATCH_1}/")
      continue()
    endif()
    rank_of("${target}" to)
    if(to STREQUAL "")
      list(APPEND wrong "${file} includes ${target}: only what stands outside source/ includes the library's entry")
    elseif(from EQUAL -1 AND NOT to EQUAL -1)
      list(APPEND wrong "${file} includes ${target}: a leaf folder includes only leaves")
    elseif(to GREATER from)
      list(APPEND wrong "${file} includes ${target}: that layer stands above this one")
    endif()
  endforeach()
endforeach()
if(wrong)
  list(JOIN wrong "\n  " text)
  message(FATAL_ERROR "Includes against the layers of source/README.md:\n  ${text}")
endif()
list(LENGTH files n)
message(STATUS "layers: ${n} files of source/ include along the layers")
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
