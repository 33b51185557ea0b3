# tests of bbsad-brand and what it writes: the board file, the program image,
# the command line.
set(brand_tests ${CMAKE_CURRENT_LIST_DIR})
bbsad_test(brand_tests
  SOURCES
    ${brand_tests}/sample_board.cpp
    ${brand_tests}/board_file_test.cpp
  LIBS bbsad_tools_test_support ZLIB::ZLIB)
