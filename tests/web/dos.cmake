# The workshop page's DOS program in DOSBox (after tests/dos/tests.cmake,
# whose tools and cycles it runs with).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME web.the_workshops_dos_program_runs_to_its_end
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/workshop_dos_test.sh ${CMAKE_BINARY_DIR}/workshop.html
    $<TARGET_FILE:make_team_board> $<TARGET_FILE:bbsad-endscreen> ${dos_tools_dir} ${BBSAD_DOS_TEST_CYCLES})
set_tests_properties(web.the_workshops_dos_program_runs_to_its_end PROPERTIES
  LABELS "web;browser;dos" SKIP_RETURN_CODE 77 TIMEOUT 300 RUN_SERIAL ON)
