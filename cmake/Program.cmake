# The program: show/, scene/, video/ and content/. One source list, built
# twice on the host: as a library for the host build (hosted, so that the
# software PC can stop it with an exception), and as a freestanding object
# library that proves the code needs nothing of the C++ runtime. The DOS
# build (dos/) compiles the same list for real mode, the page's WebAssembly
# build (web/) the library alone, with the content the host build made.
set(BBSAD_PROGRAM_SOURCES
  ${CMAKE_SOURCE_DIR}/video/unchained.cpp
  ${CMAKE_SOURCE_DIR}/video/planes.cpp
  ${CMAKE_SOURCE_DIR}/video/retrace.cpp
  ${CMAKE_SOURCE_DIR}/video/window.cpp
  ${CMAKE_SOURCE_DIR}/video/palette.cpp
  ${CMAKE_SOURCE_DIR}/scene/picture.cpp
  ${CMAKE_SOURCE_DIR}/scene/glyphs.cpp
  ${CMAKE_SOURCE_DIR}/scene/text_pages.cpp
  ${CMAKE_SOURCE_DIR}/scene/stars.cpp
  ${CMAKE_SOURCE_DIR}/show/run_show.cpp
  ${CMAKE_SOURCE_DIR}/show/fades.cpp
  ${CMAKE_SOURCE_DIR}/show/leave.cpp
  ${CMAKE_SOURCE_DIR}/content/picture_block.cpp
  ${CMAKE_SOURCE_DIR}/content/text_pages.cpp
  ${CMAKE_SOURCE_DIR}/content/end_screen.cpp
)

add_library(bbsad_program STATIC ${BBSAD_PROGRAM_SOURCES})
target_include_directories(bbsad_program PUBLIC ${CMAKE_SOURCE_DIR}
  PRIVATE ${BBSAD_GENERATED_DIR})
target_compile_options(bbsad_program PRIVATE ${BBSAD_STRICT})
if(EMSCRIPTEN)
  return()
endif()
add_dependencies(bbsad_program bbsad_generated_content)

add_library(bbsad_program_freestanding OBJECT ${BBSAD_PROGRAM_SOURCES})
target_include_directories(bbsad_program_freestanding PRIVATE
  ${CMAKE_SOURCE_DIR} ${BBSAD_GENERATED_DIR})
target_compile_options(bbsad_program_freestanding PRIVATE
  ${BBSAD_STRICT} ${BBSAD_FREESTANDING_FLAGS})
add_dependencies(bbsad_program_freestanding bbsad_generated_content)
