# tests of bbsad-brand and what it writes: the board file, the program image,
# the command line.
set(brand_tests ${CMAKE_CURRENT_LIST_DIR})
bbsad_test(brand_tests
  SOURCES
    ${brand_tests}/sample_board.cpp
    ${brand_tests}/board_file_test.cpp
    ${brand_tests}/com_image_test.cpp
    ${brand_tests}/page_image_test.cpp
    ${brand_tests}/brand_cli_test.cpp
    ${brand_tests}/dos_name_test.cpp
    ${brand_tests}/exe_image_test.cpp
    ${brand_tests}/team_board.cpp
    ${brand_tests}/bbsad_board_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/run_binary.cpp
  LIBS bbsad_tools_test_support ZLIB::ZLIB)
if(NOT BBSAD_COM)
  set(BBSAD_COM ${CMAKE_BINARY_DIR}/BBSAD.COM)
endif()
target_compile_definitions(brand_tests PRIVATE
  BBSAD_BRAND_TOOL="$<TARGET_FILE:bbsad-brand>"
  BBSAD_COM="${BBSAD_COM}"
  BBSAD_COM_IMAGE="${BBSAD_COM_IMAGE}"
  BBSAD_IMAGES_FROM_BIN="${BBSAD_IMAGES_FROM_BIN}"
  BBSAD_COM_IMAGE_BUILT="$<$<BOOL:${BBSAD_DOS_AVAILABLE}>:${BBSAD_COM_IMAGE}>"
  BBSAD_DOS_PICTURE_ROOM=${BBSAD_DOS_PICTURE_ROOM}
  BBSAD_PAGE_BUILT="$<$<BOOL:${BBSAD_BUILD_WEB}>:${CMAKE_BINARY_DIR}/bbsad.html>"
  BBSAD_LOGO="${BBSAD_LOGO}"
  BBSAD_PAGES="${BBSAD_PAGES}"
  BBSAD_ENDSCREEN="${BBSAD_ENDSCREEN}")
add_dependencies(brand_tests bbsad-brand bbsad)

# Writes the team's board into a folder, for the DOS tests.
add_executable(make_team_board ${brand_tests}/make_team_board_main.cpp ${brand_tests}/team_board.cpp)
target_compile_options(make_team_board PRIVATE ${BBSAD_WARNINGS})
target_link_libraries(make_team_board PRIVATE bbsad_tools_test_support)
if(TARGET bbsad_com)
  add_dependencies(brand_tests bbsad_com)
endif()
if(TARGET bbsad_web_page)
  add_dependencies(brand_tests bbsad_web_page)
endif()

# The content tables of the program itself, run on the software PC.
bbsad_test(brand_program_tests
  SOURCES
    ${brand_tests}/sample_board.cpp
    ${brand_tests}/program_tables_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/program/show_run.cpp
  LIBS bbsad_tools_test_support bbsad_program_tables bbsad_program bbsad_pc)

# A page that bbsad-brand makes from the team's board, in headless Chromium
# against bbsad with the same files; a changed board and the bare image
# refused (where the web page is built).
if(BBSAD_BUILD_WEB)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME web.a_boards_page_traces_as_the_host
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/web/page_board_test.py
      $<TARGET_FILE:bbsad-brand> $<TARGET_FILE:bbsad> $<TARGET_FILE:make_team_board> ${BBSAD_PAGE_IMAGE})
  set_tests_properties(web.a_boards_page_traces_as_the_host PROPERTIES
    LABELS "web;browser" SKIP_RETURN_CODE 77 TIMEOUT 300 RUN_SERIAL ON)
  # An end screen with its own palette and font in the page: its trace and
  # its canvas as bbsad's.
  add_test(NAME web.a_pages_end_screen_has_its_own_palette_and_font
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/web/page_end_screen_looks_test.py
      $<TARGET_FILE:bbsad-brand> $<TARGET_FILE:bbsad>)
  set_tests_properties(web.a_pages_end_screen_has_its_own_palette_and_font PROPERTIES
    LABELS "web;browser" SKIP_RETURN_CODE 77 TIMEOUT 300 RUN_SERIAL ON)
  # Boards changed by hand, their checksum made right: refused by bbsad
  # --board and by the page with the same line.
  add_test(NAME web.refuses_the_boards_bbsad_refuses
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/web/page_board_rules_test.py
      $<TARGET_FILE:bbsad-brand> $<TARGET_FILE:bbsad>)
  set_tests_properties(web.refuses_the_boards_bbsad_refuses PROPERTIES
    LABELS "web;browser" SKIP_RETURN_CODE 77 TIMEOUT 300 RUN_SERIAL ON)
endif()

# The workshop page against bbsad-brand: the same lines on the same files,
# the same bytes made, the same refusals.
if(BBSAD_BUILD_WEB)
  add_test(NAME web.the_workshop_makes_what_bbsad_brand_makes
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/web/workshop_test.py
      ${CMAKE_BINARY_DIR}/workshop.html $<TARGET_FILE:bbsad-brand> $<TARGET_FILE:make_team_board>
      ${CMAKE_SOURCE_DIR}/content/logo.png)
  set_tests_properties(web.the_workshop_makes_what_bbsad_brand_makes PROPERTIES
    LABELS "web;browser" SKIP_RETURN_CODE 77 TIMEOUT 300 RUN_SERIAL ON)
endif()
# make("gif") in the page: bbsad's own recording of the same board, byte
# for byte.
if(BBSAD_BUILD_WEB)
  add_test(NAME web.the_workshops_gif_is_what_bbsad_records
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/web/workshop_gif_test.py
      ${CMAKE_BINARY_DIR}/workshop.html $<TARGET_FILE:bbsad-brand> $<TARGET_FILE:bbsad>
      $<TARGET_FILE:make_team_board>)
  set_tests_properties(web.the_workshops_gif_is_what_bbsad_records PROPERTIES
    LABELS "web;browser" SKIP_RETURN_CODE 77 TIMEOUT 300 RUN_SERIAL ON)
endif()
# WebP logos (decoded by the browser) and JPEG logos (another DCT) in the
# workshop page against bbsad-brand.
if(BBSAD_BUILD_WEB)
  add_test(NAME web.the_workshop_reads_webp_and_jpeg_logos
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/web/workshop_pictures_test.py
      ${CMAKE_BINARY_DIR}/workshop.html $<TARGET_FILE:bbsad-brand>)
  set_tests_properties(web.the_workshop_reads_webp_and_jpeg_logos PROPERTIES
    LABELS "web;browser" SKIP_RETURN_CODE 77 TIMEOUT 300 RUN_SERIAL ON)
endif()
if(BBSAD_BUILD_WEB)
  add_test(NAME web.the_workshop_is_one_small_file
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/web/workshop_file_test.py
      ${CMAKE_BINARY_DIR}/workshop.html)
  set_tests_properties(web.the_workshop_is_one_small_file PROPERTIES LABELS web)
endif()
