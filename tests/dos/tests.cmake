# tests of dos/: our .COM tools (com/) and BBSAD.COM in DOSBox under Xvfb,
# checked by host programs that read DOSBox's pictures (captures/). The
# DOSBox tests are skipped (exit code 77) where DOSBox, Xvfb or xdotool is
# not installed.
if(NOT BBSAD_DOS_AVAILABLE)
  return()
endif()
find_package(PNG REQUIRED)

# A fixed speed for DOSBox, well above what the show needs (bench/dos_cycles.sh).
set(BBSAD_DOS_TEST_CYCLES 30000 CACHE STRING "DOSBox cycles=fixed N for the DOS tests")
# DOSBox's default for real-mode programs, about a 386SX at 16 MHz: the show
# must hold every refresh there.
set(BBSAD_DOS_DEFAULT_CYCLES 3000)
# About a 286 at 12 MHz: the show, a key in a page turn and the leave hold
# every refresh there too.
set(BBSAD_DOS_SLOW_CYCLES 2000)

# The .COM tools: STUFFKEY (a key waiting before the next program), SCREEN
# (text memory and cursor to a file), PCCHECK (checks pc.h on the machine),
# FONTTSR (the video BIOS hands out the font in FONT.BIN), KEYTSR (a key at
# the N-th keyboard poll).
set(dos_tools_dir ${CMAKE_CURRENT_BINARY_DIR}/dos)
foreach(tool STUFFKEY:stuff_key SCREEN:screen_dump PCCHECK:pc_check)
  string(REPLACE ":" ";" parts ${tool})
  list(GET parts 0 com)
  list(GET parts 1 source)
  bbsad_add_com(ALL
    TARGET bbsad_dos_${source}
    OUTPUT ${dos_tools_dir}/${com}.COM
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/com/${source}.cpp ${BBSAD_DOS_PLATFORM_SOURCES})
endforeach()
foreach(tool FONTTSR:font KEYTSR:key)
  string(REPLACE ":" ";" parts ${tool})
  list(GET parts 0 com)
  list(GET parts 1 name)
  bbsad_add_com(ALL
    TARGET bbsad_dos_${name}_tsr
    OUTPUT ${dos_tools_dir}/${com}.COM
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/com/${name}_tsr.cpp ${CMAKE_CURRENT_LIST_DIR}/com/${name}_hook.S
      ${CMAKE_CURRENT_LIST_DIR}/com/resident.cpp ${BBSAD_DOS_PLATFORM_SOURCES})
endforeach()

# Host tools that read DOSBox's screenshots and video captures.
add_executable(bbsad_dos_frame_match
  ${CMAKE_CURRENT_LIST_DIR}/captures/frame_match_main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/captures/six_bit_picture.cpp)
target_include_directories(bbsad_dos_frame_match PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(bbsad_dos_frame_match PRIVATE ${BBSAD_WARNINGS})
target_link_libraries(bbsad_dos_frame_match PRIVATE PNG::PNG)
add_executable(bbsad_dos_text_backgrounds ${CMAKE_CURRENT_LIST_DIR}/captures/text_backgrounds_main.cpp)
target_compile_options(bbsad_dos_text_backgrounds PRIVATE ${BBSAD_WARNINGS})
target_link_libraries(bbsad_dos_text_backgrounds PRIVATE PNG::PNG)
add_executable(bbsad_dos_frame_steps
  ${CMAKE_CURRENT_LIST_DIR}/captures/frame_steps_main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/captures/frame_steps.cpp)
target_include_directories(bbsad_dos_frame_steps PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(bbsad_dos_frame_steps PRIVATE ${BBSAD_WARNINGS})
bbsad_test(bbsad_dos_frame_steps_tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/captures/frame_steps_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/captures/frame_steps.cpp)
add_executable(bbsad_dos_leave_frames
  ${CMAKE_CURRENT_LIST_DIR}/captures/leave_frames_main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/captures/leave_frames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/captures/six_bit_picture.cpp)
target_include_directories(bbsad_dos_leave_frames PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(bbsad_dos_leave_frames PRIVATE ${BBSAD_WARNINGS})
target_link_libraries(bbsad_dos_leave_frames PRIVATE PNG::PNG)
bbsad_test(bbsad_dos_leave_frames_tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/captures/leave_frames_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/captures/leave_frames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/captures/six_bit_picture.cpp LIBS PNG::PNG)
# The software PC's 8 x 8 font, for FONTTSR.COM.
add_executable(bbsad_dos_host_font ${CMAKE_CURRENT_LIST_DIR}/host_font_main.cpp)
target_compile_options(bbsad_dos_host_font PRIVATE ${BBSAD_WARNINGS})
target_link_libraries(bbsad_dos_host_font PRIVATE bbsad_pc)
add_executable(bbsad_dos_text_rows_match ${CMAKE_CURRENT_LIST_DIR}/captures/text_rows_match_main.cpp)
target_compile_options(bbsad_dos_text_rows_match PRIVATE ${BBSAD_WARNINGS})
target_link_libraries(bbsad_dos_text_rows_match PRIVATE PNG::PNG)
foreach(tool frame_match frame_steps host_font leave_frames text_backgrounds text_rows_match)
  set_target_properties(bbsad_dos_${tool} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${dos_tools_dir} OUTPUT_NAME ${tool})
endforeach()

# bbsad_dos_test(NAME script args...): a DOSBox script test.
function(bbsad_dos_test name script)
  add_test(NAME ${name} COMMAND bash ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${script} ${ARGN})
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 150 LABELS dos)
endfunction()

string(JOIN "|" dos_compile_flags ${BBSAD_DOS_FLAGS})
string(JOIN "|" dos_link_flags ${BBSAD_DOS_LINK_FLAGS})
add_test(NAME dos.link_limits COMMAND ${CMAKE_COMMAND}
  -DCXX=${CMAKE_CXX_COMPILER} -DDOS_DIR=${CMAKE_SOURCE_DIR}/dos -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
  -DWORK=${CMAKE_CURRENT_BINARY_DIR}/dos/link_limits
  "-DCOMPILE_FLAGS=${dos_compile_flags}" "-DLINK_FLAGS=${dos_link_flags}"
  -P ${CMAKE_CURRENT_LIST_DIR}/link_limits.cmake)
set_tests_properties(dos.link_limits PROPERTIES LABELS dos)
bbsad_dos_test(dos.pc_check pc_check_test.sh ${dos_tools_dir}
  ${CMAKE_CURRENT_LIST_DIR}/com/pc_check.expected ${BBSAD_DOS_TEST_CYCLES})
bbsad_dos_test(dos.end_of_show end_of_show_test.sh ${BBSAD_COM} ${dos_tools_dir}
  ${BBSAD_END_SCREEN_FILE} ${BBSAD_DOS_TEST_CYCLES})
# BBSAD.COM once more, with the iCE end screen of the program tests, made
# as a sysop makes one: by bbsad-brand from the program image.
set(BBSAD_ICE_COM ${dos_tools_dir}/BBSADICE.COM)
add_custom_command(OUTPUT ${BBSAD_ICE_COM}
  COMMAND bbsad-brand --end-screen ${BBSAD_ICE_END_SCREEN_SOURCE} -o ${BBSAD_ICE_COM}
  DEPENDS bbsad-brand ${BBSAD_COM_IMAGE} ${BBSAD_ICE_SOURCES_STAMP}
  COMMENT "Placing the iCE end screen in BBSADICE.COM"
  VERBATIM)
add_custom_target(bbsad_dos_ice_com ALL DEPENDS ${BBSAD_ICE_COM})
add_dependencies(bbsad_dos_ice_com bbsad_com_image)
bbsad_dos_test(dos.ice_end_screen ice_end_screen_test.sh ${BBSAD_ICE_COM} ${dos_tools_dir}
  ${BBSAD_ICE_SCREEN_EXPECTED} ${BBSAD_DOS_TEST_CYCLES})
bbsad_dos_test(dos.end_screen_looks end_screen_looks_test.sh $<TARGET_FILE:bbsad-brand>
  ${CMAKE_BINARY_DIR}/bbsad ${dos_tools_dir} ${BBSAD_DOS_TEST_CYCLES})
foreach(cycles ${BBSAD_DOS_DEFAULT_CYCLES} ${BBSAD_DOS_SLOW_CYCLES})
  set(name dos.moves_every_refresh)
  if(NOT cycles EQUAL BBSAD_DOS_DEFAULT_CYCLES)
    set(name dos.moves_every_refresh_${cycles})
  endif()
  bbsad_dos_test(${name} capture_steps_test.sh ${BBSAD_COM}
    $<TARGET_FILE:bbsad_dos_frame_steps> ${cycles} 2)
endforeach()
# A key that KEYTSR.COM gives the poll before a sweep's last refresh: the
# fade to white starts in the refresh of the page turn.
bbsad_dos_test(dos.leave_in_a_page_turn capture_steps_test.sh ${BBSAD_COM}
  $<TARGET_FILE:bbsad_dos_frame_steps> ${BBSAD_DOS_TEST_CYCLES} 2 ${dos_tools_dir}/KEYTSR.COM)
bbsad_dos_test(dos.leave_in_a_page_turn_${BBSAD_DOS_SLOW_CYCLES} capture_steps_test.sh ${BBSAD_COM}
  $<TARGET_FILE:bbsad_dos_frame_steps> ${BBSAD_DOS_SLOW_CYCLES} 2 ${dos_tools_dir}/KEYTSR.COM)
# The leave's frames against the host's, at a 286's speed and a fast one.
foreach(cycles ${BBSAD_DOS_SLOW_CYCLES} 20000)
  bbsad_dos_test(dos.leave_frames_${cycles} leave_frames_test.sh ${BBSAD_COM}
    ${CMAKE_BINARY_DIR}/bbsad ${dos_tools_dir} ${cycles})
endforeach()
bbsad_dos_test(dos.show_frames show_frames_test.sh ${BBSAD_COM} ${CMAKE_BINARY_DIR}/bbsad
  ${dos_tools_dir} ${BBSAD_DOS_TEST_CYCLES})
# BBSAD.COM's frames equal the software PC's on a fast machine and a slow one.
foreach(cycles 20000 ${BBSAD_DOS_SLOW_CYCLES})
  bbsad_dos_test(dos.show_frames_${cycles} show_frames_test.sh ${BBSAD_COM}
    ${CMAKE_BINARY_DIR}/bbsad ${dos_tools_dir} ${cycles})
endforeach()
bbsad_dos_test(dos.brand_com brand_com_test.sh $<TARGET_FILE:bbsad-brand>
  $<TARGET_FILE:make_team_board> $<TARGET_FILE:bbsad-endscreen> ${CMAKE_BINARY_DIR}/bbsad
  ${dos_tools_dir} ${BBSAD_DOS_TEST_CYCLES})
set_tests_properties(dos.brand_com PROPERTIES TIMEOUT 300)

# BBSAD.EXE, its picture block in a segment of its own: the same checks as
# BBSAD.COM's, and a sysop's .EXE whose logo has more than the .COM's room.
bbsad_dos_test(dos.exe_end_of_show end_of_show_test.sh ${BBSAD_EXE} ${dos_tools_dir}
  ${BBSAD_END_SCREEN_FILE} ${BBSAD_DOS_TEST_CYCLES})
bbsad_dos_test(dos.exe_moves_every_refresh capture_steps_test.sh ${BBSAD_EXE}
  $<TARGET_FILE:bbsad_dos_frame_steps> ${BBSAD_DOS_DEFAULT_CYCLES} 2)
bbsad_dos_test(dos.exe_show_frames show_frames_test.sh ${BBSAD_EXE} ${CMAKE_BINARY_DIR}/bbsad
  ${dos_tools_dir} ${BBSAD_DOS_TEST_CYCLES})
bbsad_dos_test(dos.brand_exe brand_exe_test.sh $<TARGET_FILE:bbsad-brand>
  $<TARGET_FILE:make_team_board> $<TARGET_FILE:bbsad-endscreen> ${CMAKE_BINARY_DIR}/bbsad
  ${dos_tools_dir} ${BBSAD_DOS_TEST_CYCLES} ${BBSAD_DOS_PICTURE_ROOM})
set_tests_properties(dos.brand_exe PROPERTIES TIMEOUT 300)

# Pages with code page 437 80h..FFh (accented letters, box lines, blocks),
# made as a sysop makes them: BBSAD.COM draws them from the 8 x 8 font the
# video BIOS hands out as the host draws them from its own (FONTTSR.COM
# gives DOSBox's BIOS the software PC's font, so the pictures compare pixel
# for pixel).
set(BBSAD_PAGES_COM ${dos_tools_dir}/BBSADPG.COM)
set(pages_beyond_ascii ${CMAKE_CURRENT_LIST_DIR}/pages_beyond_ascii.txt)
add_custom_command(OUTPUT ${BBSAD_PAGES_COM}
  COMMAND bbsad-brand --pages ${pages_beyond_ascii} -o ${BBSAD_PAGES_COM}
  DEPENDS bbsad-brand ${BBSAD_COM_IMAGE} ${pages_beyond_ascii}
  COMMENT "Placing pages beyond ASCII in BBSADPG.COM"
  VERBATIM)
add_custom_target(bbsad_dos_pages_com ALL DEPENDS ${BBSAD_PAGES_COM})
add_dependencies(bbsad_dos_pages_com bbsad_com_image)
bbsad_dos_test(dos.pages_beyond_ascii show_frames_test.sh ${BBSAD_PAGES_COM} ${CMAKE_BINARY_DIR}/bbsad
  ${dos_tools_dir} ${BBSAD_DOS_TEST_CYCLES} --pages ${pages_beyond_ascii})
