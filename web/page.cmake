# bbsad-page.html, the page image (in the emscripten build that
# web/CMakeLists.txt starts): the program and the software PC compiled to
# WebAssembly with the pieces of the host front end that hold no SDL and no
# files (the observer of a run, the pacing, the trace rows, the picture of a
# frame, the text screen), the host's board file reader with every rule of
# its blocks (its CRC-32 the software PC's own) and the
# program's content tables (empty: the page reads its board, which
# bbsad-brand puts into the image to make bbsad.html), and the page's own
# glue, which also stands in for the host's signal handling, which the page
# does without. One self-contained file: the WebAssembly and the
# JavaScript inlined into the page template, no threads, so that it works
# from file:// and from any static web host.
set(BBSAD_PAGE_OUTPUT_DIR ${CMAKE_BINARY_DIR} CACHE PATH "Where bbsad-page.html goes")

set(web_dir ${CMAKE_SOURCE_DIR}/web)
add_executable(bbsad_page
  ${BBSAD_FRONT_SOURCES}
  ${CMAKE_SOURCE_DIR}/tools/board/layout.cpp
  ${CMAKE_SOURCE_DIR}/tools/board/board_reader.cpp
  ${CMAKE_SOURCE_DIR}/tools/board/board.cpp
  ${CMAKE_SOURCE_DIR}/tools/picture/decoder.cpp
  ${CMAKE_SOURCE_DIR}/tools/picture/rules.cpp
  ${CMAKE_SOURCE_DIR}/tools/pages/pages_block.cpp
  ${CMAKE_SOURCE_DIR}/tools/common/figures.cpp
  ${CMAKE_SOURCE_DIR}/tools/common/problem.cpp
  ${CMAKE_SOURCE_DIR}/tools/board/program_tables.cpp
  ${web_dir}/board_words.cpp
  ${web_dir}/breather.cpp
  ${web_dir}/browser.cpp
  ${web_dir}/frames_out.cpp
  ${web_dir}/page_front_end.cpp
  ${web_dir}/page_board.cpp
  ${web_dir}/page_board_check.cpp
  ${web_dir}/page_main.cpp
  ${web_dir}/page_options.cpp
  ${web_dir}/page_run.cpp
  ${web_dir}/page_trace.cpp
  ${web_dir}/program_reload.cpp
)
target_include_directories(bbsad_page PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(bbsad_page PRIVATE ${BBSAD_WARNINGS} -Werror)
target_link_libraries(bbsad_page PRIVATE bbsad_program bbsad_pc)

# The software PC ends a run with an exception (the program's exit, a stop
# at frames=N). Only the code that catches is built for catching: the
# software PC's Machine::Run and the page's main. Elsewhere an exception
# passes through without unwinding code of its own, which keeps the page
# small: every landing pad is a call through JavaScript that Asyncify must
# be able to suspend.
set(page_exceptions -fexceptions)
set_source_files_properties(${CMAKE_SOURCE_DIR}/pc/machine.cpp DIRECTORY ${CMAKE_SOURCE_DIR}/pc
  PROPERTIES COMPILE_OPTIONS ${page_exceptions})
set_source_files_properties(${web_dir}/page_main.cpp PROPERTIES COMPILE_OPTIONS ${page_exceptions})

# Asyncify must be able to suspend every function that can be on the stack
# when the page waits for the browser, and takes any call through a pointer
# as one that may wait. asyncify_never_waits.txt names the functions that
# make such calls but never wait, nor does anything they call: the C++
# library (allocation asks its new-handler, exceptions search their types),
# the C library's stream buffer (a stream's write), the adapter's port
# handlers, the board reader of tools/ (its CRC-32 and its rules' checks
# through pointers).
# Leaving them out halves the code Asyncify adds. The tests run every way
# the page waits (refreshes, sync-to-display, test mode's breaks).
set(page_never_waits ${web_dir}/asyncify_never_waits.txt)

# The program waits on the retrace as on a PC; where the machine idles, the
# page's front end hands the browser control until its next animation frame
# (Asyncify keeps the program's stack meanwhile). The runtime is the small
# one a page in today's browsers needs: the small allocator, no file system,
# the browser's own text decoder, no errno names, Module.print and
# Module.instantiateWasm (the page's own, front_end.js) alone read.
# Debian's emscripten has no HTML minifier.
set(page_template ${web_dir}/page.html)
set(page_front_end ${web_dir}/front_end.js)
set(page_library ${web_dir}/page_library.js)
target_link_options(bbsad_page PRIVATE
  ${page_exceptions}
  -sASYNCIFY=1
  "-sASYNCIFY_IMPORTS=['bbsad_await_refresh','bbsad_await_start','bbsad_rest']"
  -sASYNCIFY_REMOVE=@${page_never_waits}
  -sSINGLE_FILE=1
  -sENVIRONMENT=web
  -sMALLOC=emmalloc
  -sFILESYSTEM=0
  -sTEXTDECODER=2
  -sSUPPORT_ERRNO=0
  "-sINCOMING_MODULE_JS_API=['print','instantiateWasm']"
  -sMINIFY_HTML=0
  --shell-file ${page_template}
  --pre-js ${page_front_end}
  --js-library ${page_library})

# Debian's emscripten runs its JavaScript optimizer on node, which finds the
# acorn parser among Debian's node modules only through NODE_PATH.
set(node_path $ENV{NODE_PATH})
if(EXISTS /usr/share/nodejs)
  list(PREPEND node_path /usr/share/nodejs)
endif()
list(JOIN node_path ":" node_path)
set_target_properties(bbsad_page PROPERTIES
  CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=${node_path}"
  OUTPUT_NAME bbsad-page
  SUFFIX .html
  RUNTIME_OUTPUT_DIRECTORY ${BBSAD_PAGE_OUTPUT_DIR}
  LINK_DEPENDS "${page_template};${page_front_end};${page_library};${page_never_waits}")
