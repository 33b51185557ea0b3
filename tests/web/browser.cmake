# The page in a real browser (headless Chromium, from file://), against the
# bbsad of the same build: traces, the canvas, the file itself. Each test
# skips (77) where chromium is not installed.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

function(bbsad_page_test name script)
  add_test(NAME web.${name}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/${script} ${BBSAD_PAGE} $<TARGET_FILE:bbsad>
            ${ARGN})
  set_tests_properties(web.${name} PROPERTIES
    LABELS "web;browser" SKIP_RETURN_CODE 77 TIMEOUT 300 RUN_SERIAL ON)
endfunction()

bbsad_page_test(traces_equal_the_host page_trace_test.py)
bbsad_page_test(shows_the_frames_of_the_host page_canvas_test.py)
bbsad_page_test(meets_its_visitors_on_a_site page_visitor_test.py ${BBSAD_PAGES})

add_test(NAME web.is_one_small_file
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/page_file_test.py ${BBSAD_PAGE})
set_tests_properties(web.is_one_small_file PROPERTIES LABELS web)

