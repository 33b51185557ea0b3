# tests of app/: the command line, trace, PNG, text and terminal renderers,
# the output files, and the built bbsad itself.
bbsad_test(bbsad_app_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/options_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/trace_writer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/png_writer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_renderer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/terminal_screen_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pending_output_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/key_map_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pace_keeper_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_picture_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/show_observer_test.cpp
  LIBS bbsad_app)

bbsad_test(bbsad_binary_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/binary_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/run_binary.cpp
  LIBS)
add_dependencies(bbsad_binary_tests bbsad)
