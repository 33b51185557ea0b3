# Tests of the program's own code (video/, scene/, show/, content/), run on a
# fresh software PC.
set(PROGRAM_TEST_DIR ${CMAKE_CURRENT_SOURCE_DIR}/program)
bbsad_test(program_tests
  SOURCES
    ${PROGRAM_TEST_DIR}/bounce_table_test.cpp
    ${PROGRAM_TEST_DIR}/stars_test.cpp
    ${PROGRAM_TEST_DIR}/picture_test.cpp
    ${PROGRAM_TEST_DIR}/glyphs_test.cpp
    ${PROGRAM_TEST_DIR}/fades_test.cpp
    ${PROGRAM_TEST_DIR}/video_layer_test.cpp
    ${PROGRAM_TEST_DIR}/switch_off_test.cpp
    ${PROGRAM_TEST_DIR}/show_test.cpp
    ${PROGRAM_TEST_DIR}/show_run.cpp
  LIBS bbsad_program bbsad_pc)

# The recorded PNGs of the bbsad binary against the same frames in-process.
find_package(PNG REQUIRED)
bbsad_test(program_recording_tests
  SOURCES
    ${PROGRAM_TEST_DIR}/recorded_frames_test.cpp
    ${PROGRAM_TEST_DIR}/show_run.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/app/run_binary.cpp
  LIBS bbsad_program bbsad_pc PNG::PNG)
add_dependencies(program_recording_tests bbsad)
