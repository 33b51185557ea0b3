# Checks that the tree's rooms include one another only as the rules allow.
#   cmake -DROOT=DIR -DRULES="room:a,b;room2:..." -P CheckLayers.cmake
# A room is a folder below ROOT ("pc", "app/cli", "tools/picture"); a file
# belongs to the longest room that holds it, and so does the target of an
# include "room/...". RULES names every room with the rooms it may include
# besides itself ("*": any). An include against the rules, or a source file in a folder
# that no rule names, fails with one line each.
cmake_minimum_required(VERSION 3.25)

if(NOT ROOT OR NOT RULES)
  message(FATAL_ERROR "usage: cmake -DROOT=DIR -DRULES=room:a,b;... -P CheckLayers.cmake")
endif()

set(rooms "")
foreach(rule IN LISTS RULES)
  string(REPLACE ":" ";" parts "${rule}")
  list(GET parts 0 room)
  list(LENGTH parts count)
  set(allowed "")
  if(count GREATER 1)
    list(GET parts 1 allowed)
    string(REPLACE "," ";" allowed "${allowed}")
  endif()
  list(APPEND rooms ${room})
  set("allowed_${room}" ${allowed})
endforeach()
# Longest rooms first, so that the first prefix that matches is the room.
list(SORT rooms COMPARE STRING ORDER DESCENDING)

# The room that holds `path` (relative to ROOT), or "" for none.
function(room_of path result)
  foreach(room IN LISTS rooms)
    string(LENGTH "${room}/" length)
    string(SUBSTRING "${path}" 0 ${length} head)
    if(head STREQUAL "${room}/")
      set(${result} ${room} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${result} "" PARENT_SCOPE)
endfunction()

set(faults "")
set(unnamed "")
file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/*.h ${ROOT}/*.cpp ${ROOT}/*.S)
foreach(file IN LISTS files)
  if(file MATCHES "^(build|\\.git)/" OR NOT file MATCHES "/")
    continue()
  endif()
  room_of("${file}" room)
  if(room STREQUAL "")
    get_filename_component(folder "${file}" DIRECTORY)
    if(NOT folder IN_LIST unnamed)
      list(APPEND unnamed "${folder}")
      list(APPEND faults "${folder}/ is a folder that no room rule names")
    endif()
    continue()
  endif()
  file(STRINGS ${ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^\"]+/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" target "${line}")
    room_of("${target}" other)
    if(other STREQUAL "" OR other STREQUAL room OR other IN_LIST "allowed_${room}"
       OR "*" IN_LIST "allowed_${room}")
      continue()
    endif()
    string(STRIP "${line}" line)
    list(APPEND faults "${file}: ${line}: ${room}/ may not include ${other}/")
  endforeach()
endforeach()

if(faults)
  foreach(fault IN LISTS faults)
    message(NOTICE "${fault}")
  endforeach()
  list(LENGTH faults count)
  message(FATAL_ERROR "${count} faults against the layer rules of cmake/Layers.cmake")
endif()
