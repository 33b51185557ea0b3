# tests of web/ that run on the host: the page's address, its CRC-32, the
# words it gives of its board. The page itself is tested in Chromium by the
# web preset (browser.cmake).
find_package(ZLIB REQUIRED)
bbsad_test(bbsad_web_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/page_options_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/crc32_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/board_words_test.cpp
    ${CMAKE_SOURCE_DIR}/web/page_options.cpp
    ${CMAKE_SOURCE_DIR}/web/board_words.cpp
    # The page's CRC: the host's trace CRC over the software PC's table
    # version, which the page builds in place of ISA-L's.
    ${CMAKE_SOURCE_DIR}/front/crc32.cpp
    ${CMAKE_SOURCE_DIR}/pc/frame_checksum.cpp
  LIBS ZLIB::ZLIB)

# The workshop page's 16-bit PNG samples against the host's PNG reader.
bbsad_test(bbsad_workshop_sample_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/sixteen_bit_samples_test.cpp
  LIBS bbsad_tools_test_support)

# The workshop's reading of bbsad-brand's content options against
# bbsad-brand's own.
bbsad_test(bbsad_workshop_argument_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/brand_arguments_test.cpp
    ${CMAKE_SOURCE_DIR}/web/workshop/brand_arguments.cpp
  LIBS bbsad_tools_test_support)
