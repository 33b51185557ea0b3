# tests of host/: how outputs are written (replaced whole, in place, through
# links), the temporaries that signals clear, the shared-file check, and the
# command-line rules, the PNG coder.
bbsad_test(host_files_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/output_file_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/temporaries_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shared_files_test.cpp
  LIBS bbsad_host)

bbsad_test(host_command_line_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/command_line_test.cpp
  LIBS bbsad_command_line)

find_package(PNG REQUIRED)
find_package(ZLIB REQUIRED)
bbsad_test(host_png_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/png_encoder_test.cpp
  LIBS bbsad_host_png PNG::PNG ZLIB::ZLIB)
