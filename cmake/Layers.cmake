# The layers of the tree and the rooms within them: each rule names a room
# and the rooms it may include besides itself. Includes run downward only:
#
#   program/ (show, scene, video)  the program, freestanding; content/ beside it
#   pc/                            the software PC behind program/video/pc.h
#   dos/                           pc.h on the real machine
#   front/                         what every front end shares
#   host/                          what bbsad and the tools share
#   tools/ (common, picture, art, pages, board; the mains at the top)
#   web/                           the page: front/, pc/, the program, the board reader
#   web/workshop/                  the workshop page: the tools' code (and pc/'s CRC-32), front/gif for its GIF
#   app/ (its rooms' own rules come from app/CMakeLists.txt)
#   tests/, bench/                 may include anything
#
# bbsad_check_layers() adds the check to every build (cmake/CheckLayers.cmake).
set(bbsad_program_rooms program/show program/scene program/video content)
set(BBSAD_LAYER_RULES
  "content:program/video"
  "program/video:"
  "program/scene:program/video,content"
  "program/show:program/scene,program/video,content"
  "pc:program/video"
  "dos:program/show,program/scene,program/video,content"
  "front:pc,program/show,program/video"
  "host:"
  "tools/common:host"
  "tools/picture:tools/common,host,content"
  "tools/pages:tools/common,host,content"
  "tools/art:tools/common,host,front,pc,program/show,program/video,content"
  "tools/board:tools/common,tools/picture,tools/art,tools/pages,host,content"
  "tools:tools/common,tools/picture,tools/art,tools/pages,tools/board,host,front,pc,content"
  "web:front,pc,program/show,program/scene,program/video,content,tools/board,tools/art,tools/pages,tools/common"
  "web/workshop:tools/board,tools/art,tools/pages,tools/picture,tools/common,host,front,pc"
  "tests:*"
  "bench:*"
)
# What every room of app/ may include below app/.
set(BBSAD_APP_LOWER_LAYERS front host tools/board tools/art tools/picture tools/pages
  tools/common pc ${bbsad_program_rooms})

function(bbsad_check_layers)
  get_property(app_rules GLOBAL PROPERTY BBSAD_APP_ROOM_RULES)
  list(JOIN BBSAD_APP_LOWER_LAYERS "," lower)
  set(rules ${BBSAD_LAYER_RULES})
  foreach(rule IN LISTS app_rules)
    string(REPLACE ":" ";" parts "${rule}:")
    list(GET parts 0 room)
    list(GET parts 1 allowed)
    string(REPLACE "," ";" allowed "${allowed}")
    list(TRANSFORM allowed PREPEND app/)
    list(JOIN allowed "," allowed)
    list(APPEND rules "app/${room}:app,${allowed},${lower}")
  endforeach()
  # The files at the top of app/ (main.cpp, version.h) may include any room of it.
  list(TRANSFORM app_rules REPLACE ":.*$" "" OUTPUT_VARIABLE app_rooms)
  list(TRANSFORM app_rooms PREPEND app/)
  list(JOIN app_rooms "," app_all)
  list(APPEND rules "app:${app_all},${lower}")
  set_property(GLOBAL PROPERTY BBSAD_ALL_LAYER_RULES "${rules}")

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/*.h ${CMAKE_SOURCE_DIR}/*.cpp ${CMAKE_SOURCE_DIR}/*.S)
  list(FILTER sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/build/")
  set(stamp ${CMAKE_BINARY_DIR}/layers-checked.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} "-DRULES=${rules}"
      -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${sources} ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
      ${CMAKE_SOURCE_DIR}/cmake/Layers.cmake
    COMMENT "Checking that the tree's layers and rooms include one way"
    VERBATIM)
  add_custom_target(bbsad_layers_checked ALL DEPENDS ${stamp})
endfunction()
