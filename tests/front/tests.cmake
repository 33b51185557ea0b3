# tests of front/: the show observer, the pace keeper, the trace's rows and
# CRC, the text-mode renderer and its font, the GIF coder.
find_package(ZLIB REQUIRED)
bbsad_test(bbsad_front_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/trace_row_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_renderer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pace_keeper_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/show_observer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gif_encoder_test.cpp
  LIBS bbsad_front bbsad_front_gif bbsad_test_support ZLIB::ZLIB)

# The stored text font against a fresh conversion of its source font.
add_test(NAME front.text_font_source
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/text_font_source_test.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(front.text_font_source PROPERTIES SKIP_RETURN_CODE 77)
