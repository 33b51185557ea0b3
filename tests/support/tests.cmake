# Helpers that the suites share: a scratch folder per test, running the
# built bbsad, and reading back what bbsad writes (GIFs, the outputs of a
# run that ended early, also for the shell tests through
# check_finished_outputs).
find_package(GIF 5 REQUIRED)
find_package(PNG REQUIRED)

add_library(bbsad_test_support STATIC
  ${CMAKE_CURRENT_LIST_DIR}/finished_outputs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gif_decode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_binary.cpp)
target_include_directories(bbsad_test_support PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(bbsad_test_support PRIVATE ${BBSAD_WARNINGS})
target_link_libraries(bbsad_test_support PUBLIC GIF::GIF PNG::PNG)
add_executable(check_finished_outputs ${CMAKE_CURRENT_LIST_DIR}/check_finished_outputs.cpp)
target_compile_options(check_finished_outputs PRIVATE ${BBSAD_WARNINGS})
target_link_libraries(check_finished_outputs PRIVATE bbsad_test_support)
