# bbsad.html (in the emscripten build that web/CMakeLists.txt starts): the
# program and the software PC compiled to WebAssembly with the pieces of the
# host front end that hold no SDL and no files (the observer of a run, the
# pacing, the trace rows, the picture of a frame, the text screen), and the
# page's own glue. One self-contained file: the WebAssembly and the
# JavaScript inlined into the page template, no threads, so that it works
# from file:// and from any static web host.
set(BBSAD_PAGE_OUTPUT_DIR ${CMAKE_BINARY_DIR} CACHE PATH "Where bbsad.html goes")

set(web_dir ${CMAKE_SOURCE_DIR}/web)
set(app_dir ${CMAKE_SOURCE_DIR}/app)
add_executable(bbsad_page
  ${app_dir}/frames/display_colours.cpp
  ${app_dir}/frames/screen_picture.cpp
  ${app_dir}/run/interrupt.cpp
  ${app_dir}/run/pace_keeper.cpp
  ${app_dir}/run/show_observer.cpp
  ${app_dir}/run/trace_row.cpp
  ${app_dir}/text/text_renderer.cpp
  ${web_dir}/breather.cpp
  ${web_dir}/browser.cpp
  ${web_dir}/crc32.cpp
  ${web_dir}/page_front_end.cpp
  ${web_dir}/page_main.cpp
  ${web_dir}/page_options.cpp
  ${web_dir}/page_run.cpp
  ${web_dir}/page_trace.cpp
)
target_include_directories(bbsad_page PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(bbsad_page PRIVATE ${BBSAD_WARNINGS} -Werror)
target_link_libraries(bbsad_page PRIVATE bbsad_program bbsad_pc)

# The software PC ends a run with an exception (the program's exit, a stop
# at frames=N): the code that throws and catches is built with exceptions;
# the program only passes them on and is built without.
set(page_exceptions -fexceptions)
target_compile_options(bbsad_pc PRIVATE ${page_exceptions})
target_compile_options(bbsad_page PRIVATE ${page_exceptions})

# The program waits on the retrace as on a PC; where the machine idles, the
# page's front end hands the browser control until its next animation frame
# (Asyncify keeps the program's stack meanwhile).
set(page_template ${web_dir}/page.html)
set(page_front_end ${web_dir}/front_end.js)
set(page_library ${web_dir}/page_library.js)
target_link_options(bbsad_page PRIVATE
  ${page_exceptions}
  -sASYNCIFY=1
  "-sASYNCIFY_IMPORTS=['bbsad_await_refresh']"
  -sSINGLE_FILE=1
  -sENVIRONMENT=web
  -sFILESYSTEM=0
  -sMINIFY_HTML=0
  --shell-file ${page_template}
  --pre-js ${page_front_end}
  --js-library ${page_library})
set_target_properties(bbsad_page PROPERTIES
  OUTPUT_NAME bbsad
  SUFFIX .html
  RUNTIME_OUTPUT_DIRECTORY ${BBSAD_PAGE_OUTPUT_DIR}
  LINK_DEPENDS "${page_template};${page_front_end};${page_library}")
