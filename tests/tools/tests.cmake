# tests of tools/: the content compilers and the content build; picture/ and
# art/ hold the tests of those rooms, the fixtures all share are here.
set(tools_tests ${CMAKE_CURRENT_LIST_DIR})

find_package(JPEG REQUIRED)
find_package(GIF 5 REQUIRED)
add_library(bbsad_tools_test_support STATIC
  ${tools_tests}/art/art_editor.cpp
  ${tools_tests}/default_imports.cpp
  ${tools_tests}/png_writer.cpp
  ${tools_tests}/picture_files.cpp
  ${tools_tests}/sample_content.cpp
  ${tools_tests}/tool_run.cpp
)
target_include_directories(bbsad_tools_test_support PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(bbsad_tools_test_support PRIVATE ${BBSAD_WARNINGS})
target_link_libraries(bbsad_tools_test_support PUBLIC bbsad_tools PRIVATE JPEG::JPEG GIF::GIF)
# The tools that tool_run.h names, built before any test that runs them.
target_compile_definitions(bbsad_tools_test_support PRIVATE
  BBSAD_PICTURE_TOOL="$<TARGET_FILE:bbsad-picture>"
  BBSAD_PAGES_TOOL="$<TARGET_FILE:bbsad-pages>"
  BBSAD_ENDSCREEN_TOOL="$<TARGET_FILE:bbsad-endscreen>"
  BBSAD_EMBED_TOOL="$<TARGET_FILE:bbsad-embed>")
add_dependencies(bbsad_tools_test_support bbsad-picture bbsad-pages bbsad-endscreen bbsad-embed)

# Writes valid sample sources (and what they compile to) into a folder.
add_executable(make_sample_content ${tools_tests}/make_sample_content.cpp)
target_compile_options(make_sample_content PRIVATE ${BBSAD_WARNINGS})
target_link_libraries(make_sample_content PRIVATE bbsad_tools_test_support)

bbsad_test(tools_picture_test
  SOURCES ${tools_tests}/picture/picture_encoder_test.cpp ${tools_tests}/picture/png_import_test.cpp
          ${tools_tests}/picture/picture_round_trip_test.cpp
  LIBS bbsad_tools_test_support)
bbsad_test(tools_picture_import_test
  SOURCES ${tools_tests}/picture/picture_readers_test.cpp ${tools_tests}/picture/picture_fit_test.cpp
          ${tools_tests}/picture/palette_quantiser_test.cpp ${tools_tests}/picture/picture_import_test.cpp
          ${tools_tests}/picture/roots_test.cpp
  LIBS bbsad_tools_test_support)
target_compile_definitions(tools_picture_import_test PRIVATE BBSAD_DOS_PICTURE_ROOM=${BBSAD_DOS_PICTURE_ROOM})
# The forms are written as cameras and editors write them: libjpeg-turbo,
# libpng, libwebp's encoder, and profiles made by Little CMS.
bbsad_test(tools_picture_forms_test
  SOURCES ${tools_tests}/picture/picture_forms_test.cpp
  LIBS bbsad_tools_test_support PNG::PNG PkgConfig::WEBP PkgConfig::LCMS2)
bbsad_test(tools_text_test
  SOURCES ${tools_tests}/text_pages_test.cpp ${tools_tests}/embed_test.cpp
  LIBS bbsad_tools_test_support)
bbsad_test(tools_end_screen_test
  SOURCES ${tools_tests}/art/end_screen_test.cpp ${tools_tests}/art/ansi_screen_test.cpp
          ${tools_tests}/art/art_pieces_test.cpp ${tools_tests}/art/utf8_text_test.cpp ${tools_tests}/art/board_art_test.cpp
          ${tools_tests}/art/own_looks_test.cpp
  LIBS bbsad_tools_test_support)

# The end screen's preview against a whole run of the program.
bbsad_test(tools_end_screen_preview_test
  SOURCES ${tools_tests}/end_screen_preview_test.cpp
  LIBS bbsad_endscreen_preview bbsad_program bbsad_front bbsad_pc PNG::PNG)

bbsad_test(tools_cli_test
  SOURCES ${tools_tests}/tool_cli_test.cpp ${tools_tests}/art/endscreen_tool_test.cpp
    ${tools_tests}/picture/picture_tool_test.cpp
  LIBS bbsad_tools_test_support)

# Configures and builds the content of a sub-build of this tree with other
# sources through -DBBSAD_LOGO=... etc. Slow: label "subbuild".
add_test(NAME tools.content_rebuild
  COMMAND ${CMAKE_COMMAND}
    -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
    -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/content_rebuild
    -DMAKE_SAMPLE_CONTENT=$<TARGET_FILE:make_sample_content>
    -DGENERATOR=${CMAKE_GENERATOR}
    -P ${tools_tests}/content_rebuild.cmake)
set_tests_properties(tools.content_rebuild PROPERTIES LABELS subbuild TIMEOUT 600)

# The encoder's blocks through the show's own decoder, and the content that
# the program was linked with.
bbsad_test(tools_program_test
  SOURCES ${tools_tests}/picture/show_decoder_test.cpp ${tools_tests}/built_content_test.cpp
  LIBS bbsad_tools_test_support bbsad_program bbsad_pc)
target_compile_definitions(tools_program_test PRIVATE
  BBSAD_PICTURE_BLOCK_FILE="${BBSAD_PICTURE_BLOCK_FILE}"
  BBSAD_TEXT_PAGES_FILE="${BBSAD_TEXT_PAGES_FILE}"
  BBSAD_END_SCREEN_FILE="${BBSAD_END_SCREEN_FILE}"
  BBSAD_LOGO="${BBSAD_LOGO}"
  BBSAD_LOGO_DOS_IMAGE="$<$<BOOL:${BBSAD_DOS_AVAILABLE}>:${BBSAD_COM_IMAGE}>"
  BBSAD_PAGES="${BBSAD_PAGES}"
  BBSAD_ENDSCREEN="${BBSAD_ENDSCREEN}")
