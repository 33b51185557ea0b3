# tests of pc/: the software PC at the register level.
bbsad_test(bbsad_pc_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ports_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/memory_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scanout_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_cells_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/clock_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bios_video_test.cpp ${CMAKE_CURRENT_LIST_DIR}/bios_looks_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dos_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/keyboard_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/services_test.cpp
  LIBS bbsad_pc)
