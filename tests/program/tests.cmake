# Tests of the program's own code (program/: video, scene, show; content/),
# run on a fresh software PC.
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
    ${PROGRAM_TEST_DIR}/end_screen_looks_test.cpp
    ${PROGRAM_TEST_DIR}/show_run.cpp
  LIBS bbsad_program bbsad_pc bbsad_front)

# The recorded PNGs of the bbsad binary against the same frames in-process.
find_package(PNG REQUIRED)
bbsad_test(program_recording_tests
  SOURCES
    ${PROGRAM_TEST_DIR}/recorded_frames_test.cpp
    ${PROGRAM_TEST_DIR}/show_run.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/support/run_binary.cpp
  LIBS bbsad_program bbsad_pc PNG::PNG)
add_dependencies(program_recording_tests bbsad)

# The program once more, its end screen a team piece with iCE colours made
# by the tools (sources from make_sample_content): the show's way out with
# blinking turned off. BBSAD_ICE_CONTENT_DIR holds its .inc files, for the
# DOS build of the same program.
set(ice_dir ${CMAKE_CURRENT_BINARY_DIR}/ice_content)
set(BBSAD_ICE_CONTENT_DIR ${ice_dir}/generated)
set(ice_inc ${BBSAD_ICE_CONTENT_DIR}/content)
set(BBSAD_ICE_SCREEN_EXPECTED ${ice_dir}/sources/endscreen-ice.expected)
set(BBSAD_ICE_END_SCREEN_SOURCE ${ice_dir}/sources/endscreen-ice.ans)
set(BBSAD_ICE_SOURCES_STAMP ${ice_dir}/sources.stamp)
add_custom_command(OUTPUT ${ice_dir}/sources.stamp
  COMMAND make_sample_content ${ice_dir}/sources
  COMMAND ${CMAKE_COMMAND} -E touch ${ice_dir}/sources.stamp
  DEPENDS make_sample_content
  COMMENT "Writing the sample content"
  VERBATIM)
add_custom_command(OUTPUT ${ice_dir}/endscreen.bin ${ice_dir}/endscreen.ice
  COMMAND bbsad-endscreen ${ice_dir}/sources/endscreen-ice.ans ${ice_dir}/endscreen.bin
    --ice-flag ${ice_dir}/endscreen.ice
  DEPENDS bbsad-endscreen ${ice_dir}/sources.stamp
  COMMENT "Compiling the iCE end screen"
  VERBATIM)
foreach(pair "endscreen.bin:end_screen.inc" "endscreen.ice:end_screen_ice.inc")
  string(REPLACE ":" ";" parts ${pair})
  list(GET parts 0 raw)
  list(GET parts 1 inc)
  add_custom_command(OUTPUT ${ice_inc}/${inc}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ice_inc}
    COMMAND bbsad-embed ${ice_dir}/${raw} ${ice_inc}/${inc}
    DEPENDS bbsad-embed ${ice_dir}/${raw}
    VERBATIM)
endforeach()
add_custom_target(bbsad_ice_content DEPENDS ${ice_inc}/end_screen.inc ${ice_inc}/end_screen_ice.inc)

add_library(bbsad_program_ice STATIC ${BBSAD_PROGRAM_SOURCES} ${BBSAD_CONTENT_SOURCES})
target_include_directories(bbsad_program_ice PUBLIC ${CMAKE_SOURCE_DIR}
  PRIVATE ${BBSAD_ICE_CONTENT_DIR} ${BBSAD_GENERATED_DIR})
target_compile_options(bbsad_program_ice PRIVATE ${BBSAD_STRICT})
add_dependencies(bbsad_program_ice bbsad_generated_content bbsad_ice_content)

bbsad_test(program_ice_tests
  SOURCES ${PROGRAM_TEST_DIR}/ice_end_screen_test.cpp ${PROGRAM_TEST_DIR}/show_run.cpp
  LIBS bbsad_program_ice bbsad_pc)
target_compile_definitions(program_ice_tests PRIVATE BBSAD_ICE_SCREEN_EXPECTED="${BBSAD_ICE_SCREEN_EXPECTED}")
