# tests of app/'s rooms: the command line, the trace writer, PNG and
# recorded pictures, the terminal's end screen, the output files, the
# window's keys and picture, the GIF recorder and the ffmpeg process.
bbsad_test(bbsad_app_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/options_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/trace_writer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/png_writer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/terminal_screen_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pending_output_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/outputs_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/key_map_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_picture_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gif_recorder_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/frame_queue_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/recorded_picture_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_controls_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/process_test.cpp
  LIBS bbsad_app bbsad_test_support)

# The window's picture read back from an Xvfb after presents that change
# a little, everything, the size and the mode.
add_executable(bbsad_window_readback ${CMAKE_CURRENT_LIST_DIR}/window_readback.cpp)
target_include_directories(bbsad_window_readback PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(bbsad_window_readback PRIVATE ${BBSAD_WARNINGS})
target_link_libraries(bbsad_window_readback PRIVATE bbsad_app X11::X11)
add_test(NAME app.window_reads_back_as_drawn_whole
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/window_readback_test.sh $<TARGET_FILE:bbsad_window_readback>)
set_tests_properties(app.window_reads_back_as_drawn_whole PROPERTIES
  LABELS window SKIP_RETURN_CODE 77 TIMEOUT 60)

# The GIF's speed in a real browser (headless Chromium), on synthetic frames
# that spell their index in their colour.
add_executable(bbsad_gif_fixture ${CMAKE_CURRENT_LIST_DIR}/gif_fixture.cpp)
target_include_directories(bbsad_gif_fixture PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(bbsad_gif_fixture PRIVATE ${BBSAD_WARNINGS})
target_link_libraries(bbsad_gif_fixture PRIVATE bbsad_app)
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  add_test(NAME app.gif_plays_at_speed_in_chromium
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/gif_in_browser.py
            $<TARGET_FILE:bbsad_gif_fixture>)
  set_tests_properties(app.gif_plays_at_speed_in_chromium PROPERTIES
    LABELS browser SKIP_RETURN_CODE 77 TIMEOUT 60 RUN_SERIAL ON)
endif()
