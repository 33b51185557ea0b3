# The program: show/, scene/, video/ and content/. Two source lists: the
# code, and the content tables with the built-in content. Both are built
# twice on the host: as libraries for the host build (hosted, so that the
# software PC can stop it with an exception), and as a freestanding object
# library that proves the code needs nothing of the C++ runtime. The DOS
# build (dos/) compiles the code for real mode, where the content tables lie
# in the program image's content region instead; the page's WebAssembly
# build (web/) the libraries alone, with the content the host build made.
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
)
set(BBSAD_CONTENT_SOURCES
  ${CMAKE_SOURCE_DIR}/content/picture_block.cpp
  ${CMAKE_SOURCE_DIR}/content/text_pages.cpp
  ${CMAKE_SOURCE_DIR}/content/end_screen.cpp
)

# The content tables with the built-in content; the host fills them with a
# board's own before the program runs.
add_library(bbsad_content STATIC ${BBSAD_CONTENT_SOURCES})
target_include_directories(bbsad_content PUBLIC ${CMAKE_SOURCE_DIR}
  PRIVATE ${BBSAD_GENERATED_DIR})
target_compile_options(bbsad_content PRIVATE ${BBSAD_STRICT})

add_library(bbsad_program STATIC ${BBSAD_PROGRAM_SOURCES})
target_include_directories(bbsad_program PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(bbsad_program PRIVATE ${BBSAD_STRICT})
target_link_libraries(bbsad_program PUBLIC bbsad_content)
if(EMSCRIPTEN)
  return()
endif()
add_dependencies(bbsad_content bbsad_generated_content)

add_library(bbsad_program_freestanding OBJECT ${BBSAD_PROGRAM_SOURCES} ${BBSAD_CONTENT_SOURCES})
target_include_directories(bbsad_program_freestanding PRIVATE
  ${CMAKE_SOURCE_DIR} ${BBSAD_GENERATED_DIR})
target_compile_options(bbsad_program_freestanding PRIVATE
  ${BBSAD_STRICT} ${BBSAD_FREESTANDING_FLAGS})
add_dependencies(bbsad_program_freestanding bbsad_generated_content)
