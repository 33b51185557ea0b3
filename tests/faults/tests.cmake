# Fault tests: outside input that every tool and the program must refuse
# with one line, a non-zero exit and nothing half-written; the program's
# ends by signal, window close and a missing display; under floods, hidden
# windows and long runs (its pace there: bench/window_pace.sh).
set(faults_dir ${CMAKE_CURRENT_LIST_DIR})

add_library(bbsad_faults_support STATIC ${faults_dir}/scratch_folder.cpp)
target_include_directories(bbsad_faults_support PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(bbsad_faults_support PRIVATE ${BBSAD_WARNINGS})

bbsad_test(faults_tools_test
  SOURCES ${faults_dir}/tool_faults_test.cpp
  LIBS bbsad_faults_support bbsad_tools_test_support)

bbsad_test(faults_special_outputs_test
  SOURCES ${faults_dir}/special_outputs_test.cpp ${faults_dir}/child_run.cpp
  LIBS bbsad_faults_support bbsad_tools_test_support)
add_dependencies(faults_special_outputs_test bbsad)

bbsad_test(faults_bbsad_test
  SOURCES ${faults_dir}/bbsad_faults_test.cpp ${faults_dir}/child_run.cpp
  LIBS bbsad_faults_support bbsad_test_support bbsad_tools_test_support)
add_dependencies(faults_bbsad_test bbsad)

bbsad_test(faults_full_disk_test
  SOURCES ${faults_dir}/full_disk_test.cpp ${faults_dir}/child_run.cpp
  LIBS bbsad_faults_support)
add_dependencies(faults_full_disk_test bbsad)

bbsad_test(faults_signal_waits_test
  SOURCES ${faults_dir}/signal_waits_test.cpp ${faults_dir}/child_run.cpp
  LIBS bbsad_faults_support)
add_dependencies(faults_signal_waits_test bbsad)

# The program in a terminal and a window of its own (tmux, Xvfb, xdotool):
# signals, closing the window at any moment, key floods, a hidden window.
# Nothing in them is timed: they hold beside other tests on a busy machine.
find_package(X11)
if(X11_FOUND)
  add_executable(close_window ${faults_dir}/close_window.cpp)
  target_compile_options(close_window PRIVATE ${BBSAD_WARNINGS})
  target_link_libraries(close_window PRIVATE X11::X11)
  set(window_scenarios signal-headless-int signal-headless-term signal-window-int signal-window-term
    signal-window-term-frames signal-window-term-mp4)
  foreach(how windowclose windowkill wmdelete)
    foreach(when start show switchoff endscreen)
      list(APPEND window_scenarios close-${how}-${when})
    endforeach()
  endforeach()
  foreach(scenario ${window_scenarios} end-screen-frames key-flood hidden-unmap hidden-minimise)
    add_test(NAME faults.window.${scenario}
      COMMAND sh ${faults_dir}/window_faults.sh $<TARGET_FILE:bbsad> $<TARGET_FILE:close_window>
        $<TARGET_FILE:check_finished_outputs> ${scenario})
    set_tests_properties(faults.window.${scenario} PROPERTIES
      LABELS window SKIP_RETURN_CODE 77 TIMEOUT 120)
  endforeach()
endif()
