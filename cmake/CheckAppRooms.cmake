# Checks that app/'s rooms include one another one way only.
#   cmake -DAPP_DIR=app -DRULES="cli:;files:messages;..." -P CheckAppRooms.cmake
# RULES names every room with the rooms it may include ("room:a,b,c").
# A file in app/ROOM/ that includes "app/OTHER/..." for an OTHER not in its
# rule, or a folder of app/ that no rule names, fails with one line each.
# Files at the top of app/ (main.cpp, version.h) are not in a room.
cmake_minimum_required(VERSION 3.25)

if(NOT APP_DIR OR NOT RULES)
  message(FATAL_ERROR "usage: cmake -DAPP_DIR=DIR -DRULES=room:a,b;... -P CheckAppRooms.cmake")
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
  set(allowed_${room} ${allowed})
endforeach()

set(faults "")
file(GLOB entries LIST_DIRECTORIES true RELATIVE ${APP_DIR} ${APP_DIR}/*)
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY ${APP_DIR}/${entry} AND NOT entry IN_LIST rooms)
    list(APPEND faults "app/${entry}/ is a folder that no room rule names")
  endif()
endforeach()

foreach(room IN LISTS rooms)
  file(GLOB_RECURSE files RELATIVE ${APP_DIR} ${APP_DIR}/${room}/*.h ${APP_DIR}/${room}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${APP_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"app/[^/\"]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"app/([^/\"]+)/.*$" "\\1" other "${line}")
      if(NOT other STREQUAL room AND NOT other IN_LIST allowed_${room})
        string(STRIP "${line}" line)
        list(APPEND faults "app/${file}: ${line}: ${room}/ may not include ${other}/")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  foreach(fault IN LISTS faults)
    message(NOTICE "${fault}")
  endforeach()
  list(LENGTH faults count)
  message(FATAL_ERROR "${count} faults against the room rules of app/CMakeLists.txt")
endif()
