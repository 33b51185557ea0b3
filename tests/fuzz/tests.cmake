# Fuzz targets: one LLVMFuzzerTestOneInput per kind of outside input (and
# the sources of its own it needs, SOURCES). Every
# build replays each target's seed corpus (corpus/NAME/) and the findings
# kept as regression inputs (tests/faults/fuzz-findings/NAME/) through it:
# ctest fuzz.replay.NAME. With BBSAD_BUILD_FUZZ (clang: the fuzz preset)
# each also becomes a libFuzzer executable, BUILD/bbsad-fuzz-NAME, built by
# the target bbsad_fuzzers and run by tests/fuzz/run-fuzz.
option(BBSAD_BUILD_FUZZ "Build the libFuzzer executables (needs clang)" OFF)
set(fuzz_dir ${CMAKE_CURRENT_LIST_DIR})
set(fuzz_findings_dir ${CMAKE_CURRENT_LIST_DIR}/../faults/fuzz-findings)

if(BBSAD_BUILD_FUZZ)
  add_custom_target(bbsad_fuzzers)
endif()

function(bbsad_fuzz_target name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_library(fuzz_${name} OBJECT ${fuzz_dir}/${name}_fuzz.cpp ${F_SOURCES})
  target_include_directories(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(fuzz_${name} PRIVATE ${BBSAD_WARNINGS})
  target_link_libraries(fuzz_${name} PUBLIC ${F_LIBS})

  add_executable(fuzz_replay_${name} ${fuzz_dir}/replay_main.cpp)
  target_include_directories(fuzz_replay_${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(fuzz_replay_${name} PRIVATE ${BBSAD_WARNINGS})
  target_link_libraries(fuzz_replay_${name} PRIVATE fuzz_${name})
  set(inputs ${fuzz_dir}/corpus/${name})
  if(EXISTS ${fuzz_findings_dir}/${name})
    list(APPEND inputs ${fuzz_findings_dir}/${name})
  endif()
  add_test(NAME fuzz.replay.${name} COMMAND fuzz_replay_${name} ${inputs})
  set_tests_properties(fuzz.replay.${name} PROPERTIES LABELS fuzz TIMEOUT 300)

  if(BBSAD_BUILD_FUZZ)
    add_executable(bbsad-fuzz-${name} $<TARGET_OBJECTS:fuzz_${name}>)
    target_link_libraries(bbsad-fuzz-${name} PRIVATE ${F_LIBS})
    target_link_options(bbsad-fuzz-${name} PRIVATE -fsanitize=fuzzer)
    # At the top of the build folder, where run-fuzz looks.
    set_target_properties(bbsad-fuzz-${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
    add_dependencies(bbsad_fuzzers bbsad-fuzz-${name})
  endif()
endfunction()

bbsad_fuzz_target(picture_decoder LIBS bbsad_program bbsad_pc)
bbsad_fuzz_target(picture_import LIBS bbsad_tools bbsad_program bbsad_pc)
bbsad_fuzz_target(picture_readers LIBS bbsad_tools)
bbsad_fuzz_target(pages LIBS bbsad_tools)
bbsad_fuzz_target(end_screen LIBS bbsad_tools)
bbsad_fuzz_target(machine LIBS bbsad_pc)
bbsad_fuzz_target(board_file LIBS bbsad_tools)
# The page's board check with the page's own CRC-32 (the software PC's
# table, built without libdeflate as in the page).
bbsad_fuzz_target(page_board
  SOURCES ${CMAKE_SOURCE_DIR}/web/page_board_check.cpp ${CMAKE_SOURCE_DIR}/web/board_words.cpp
    ${CMAKE_SOURCE_DIR}/front/crc32.cpp ${CMAKE_SOURCE_DIR}/pc/frame_checksum.cpp
  LIBS bbsad_tools)
