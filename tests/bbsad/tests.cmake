# tests of the built bbsad as a user runs it: exit statuses, messages and
# outputs, the golden traces, recordings, the window under Xvfb and the end
# screen in a terminal.
find_package(ZLIB REQUIRED)
bbsad_test(bbsad_binary_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/binary_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/golden_trace_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/recording_binary_test.cpp
  LIBS bbsad_test_support ZLIB::ZLIB)
target_compile_definitions(bbsad_binary_tests PRIVATE BBSAD_END_SCREEN_FILE="${BBSAD_END_SCREEN_FILE}")
add_dependencies(bbsad_binary_tests bbsad)

# bbsad-picture's --preview against a frame that bbsad records with the
# same logo.
bbsad_test(bbsad_logo_preview_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/logo_preview_test.cpp
  LIBS bbsad_test_support bbsad_tools_test_support PNG::PNG)
add_dependencies(bbsad_logo_preview_test bbsad bbsad-picture)

find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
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
