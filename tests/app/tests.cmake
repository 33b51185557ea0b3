# tests of app/: the command line, trace, PNG, text and terminal renderers,
# the output files, and the built bbsad itself.
find_package(GIF 5 REQUIRED)
find_package(PNG REQUIRED)

# Reading back what bbsad writes: GIFs, programs' runs, the outputs of a run
# that ended early (also for the shell tests, through check_finished_outputs).
add_library(bbsad_app_test_support STATIC
  ${CMAKE_CURRENT_LIST_DIR}/finished_outputs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gif_decode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_binary.cpp)
target_include_directories(bbsad_app_test_support PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(bbsad_app_test_support PRIVATE ${BBSAD_WARNINGS})
target_link_libraries(bbsad_app_test_support PUBLIC GIF::GIF PNG::PNG)
add_executable(check_finished_outputs ${CMAKE_CURRENT_LIST_DIR}/check_finished_outputs.cpp)
target_compile_options(check_finished_outputs PRIVATE ${BBSAD_WARNINGS})
target_link_libraries(check_finished_outputs PRIVATE bbsad_app_test_support)

bbsad_test(bbsad_app_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/options_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/trace_writer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/png_writer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_renderer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/terminal_screen_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pending_output_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/outputs_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/key_map_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pace_keeper_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_picture_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/show_observer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gif_recorder_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/recorded_picture_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_controls_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/process_test.cpp
  LIBS bbsad_app bbsad_app_test_support)

find_package(ZLIB REQUIRED)
bbsad_test(bbsad_binary_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/binary_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/golden_trace_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/recording_binary_test.cpp
  LIBS bbsad_app_test_support ZLIB::ZLIB)
target_compile_definitions(bbsad_binary_tests PRIVATE BBSAD_END_SCREEN_FILE="${BBSAD_END_SCREEN_FILE}")
add_dependencies(bbsad_binary_tests bbsad)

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

  # The window under Xvfb: F11, Alt+Enter and Ctrl+F5 never reach the show,
  # screenshots hold the frames they name, --sync-to-display presents every
  # frame once. It waits for what it checks, not for a time: it holds on a
  # busy machine.
  add_test(NAME app.window_controls
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/window_controls.py $<TARGET_FILE:bbsad>
            $<TARGET_FILE:close_window>)
  set_tests_properties(app.window_controls PROPERTIES
    LABELS window SKIP_RETURN_CODE 77 TIMEOUT 300)

  # The end screen in a terminal (tmux) as a person sees it: NO_COLOR,
  # TERM=dumb, a narrow terminal, a locale without UTF-8, no terminal, and
  # standard output redirected.
  foreach(case colour no-color dumb narrow ascii not-a-terminal redirected)
    add_test(NAME app.terminal_end_screen.${case}
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/terminal_end_screen.py
              $<TARGET_FILE:bbsad> ${case})
    set_tests_properties(app.terminal_end_screen.${case} PROPERTIES
      LABELS terminal SKIP_RETURN_CODE 77 TIMEOUT 60)
  endforeach()
endif()

# The rooms of app/ include one another one way (the rules of
# app/CMakeLists.txt), and the check that says so catches a wrong include.
get_property(BBSAD_APP_ROOM_RULES GLOBAL PROPERTY BBSAD_APP_ROOM_RULES)
add_test(NAME app.rooms_include_one_way
  COMMAND ${CMAKE_COMMAND} -DAPP_DIR=${CMAKE_SOURCE_DIR}/app "-DRULES=${BBSAD_APP_ROOM_RULES}"
    -P ${CMAKE_SOURCE_DIR}/cmake/CheckAppRooms.cmake)
add_test(NAME app.rooms_check_catches_wrong_includes
  COMMAND ${CMAKE_COMMAND} -DCHECKER=${CMAKE_SOURCE_DIR}/cmake/CheckAppRooms.cmake
    -DWORK=${CMAKE_CURRENT_BINARY_DIR}/rooms-check -P ${CMAKE_CURRENT_LIST_DIR}/check_rooms_test.cmake)

# The stored text font against a fresh conversion of its source font.
add_test(NAME app.text_font_source
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/text_font_source_test.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(app.text_font_source PROPERTIES SKIP_RETURN_CODE 77)
