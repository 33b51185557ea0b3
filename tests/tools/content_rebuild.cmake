# A user's rebuild with their own content: configures this tree in a
# sub-build with -DBBSAD_LOGO/-DBBSAD_PAGES/-DBBSAD_ENDSCREEN, builds the
# content and checks what it holds; then points at other (older) files, edits
# one in place, gives a bad one, which must fail the build with the tool's
# line, and goes back to the first.
#
# Inputs: SOURCE_DIR, WORK_DIR, MAKE_SAMPLE_CONTENT, GENERATOR.
cmake_minimum_required(VERSION 3.25)

set(sources ${WORK_DIR}/sources)
set(build ${WORK_DIR}/build)
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${MAKE_SAMPLE_CONTENT} ${sources} COMMAND_ERROR_IS_FATAL ANY)

function(configure_with logo pages screen)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} -G ${GENERATOR}
      -DBBSAD_BUILD_TESTS=OFF -DBBSAD_BUILD_BENCH=OFF -DBBSAD_BUILD_DOS=OFF
      -DBBSAD_LOGO=${sources}/${logo} -DBBSAD_PAGES=${sources}/${pages}
      -DBBSAD_ENDSCREEN=${sources}/${screen}
    RESULT_VARIABLE failed OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(failed)
    message(FATAL_ERROR "configure failed:\n${log}")
  endif()
endfunction()

function(build_content out_failed out_log)
  execute_process(
    COMMAND ${CMAKE_COMMAND} --build ${build} --target bbsad_generated_content -j 8
    RESULT_VARIABLE failed OUTPUT_VARIABLE log ERROR_VARIABLE log)
  set(${out_failed} ${failed} PARENT_SCOPE)
  set(${out_log} "${log}" PARENT_SCOPE)
endfunction()

function(build_content_ok)
  build_content(failed log)
  if(failed)
    message(FATAL_ERROR "the content build failed:\n${log}")
  endif()
endfunction()

function(expect_same built expected)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${build}/content/${built} ${sources}/${expected}
    RESULT_VARIABLE different)
  if(different)
    message(FATAL_ERROR "content/${built} is not ${expected}")
  endif()
endfunction()

function(expect_inc_holds inc text)
  file(READ ${build}/generated/content/${inc} body)
  string(FIND "${body}" "${text}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "${inc} does not hold '${text}'")
  endif()
endfunction()

# The first content.
configure_with(logo.png pages.txt endscreen.bin)
build_content_ok()
expect_same(picture.blk logo.expected)
expect_same(pages.bin pages.expected)
expect_same(endscreen.bin endscreen.bin)
expect_inc_holds(text_pages.inc "0x50, 0x41, 0x47, 0x45")  # PAGE
expect_inc_holds(picture_block.inc "0x42, 0x42, 0x53, 0x01")  # BBS, 1

# Other files, all older than the outputs, and an .ans end screen.
configure_with(logo-other.png pages-other.txt endscreen.ans)
build_content_ok()
expect_same(picture.blk logo-other.expected)
expect_same(pages.bin pages-other.expected)
expect_same(endscreen.bin endscreen-ans.expected)
expect_inc_holds(text_pages.inc "0x61, 0x62")  # ab

# An edit in place, with no new configure.
file(READ ${sources}/pages.txt first_pages)
file(WRITE ${sources}/pages-other.txt "${first_pages}")
build_content_ok()
expect_same(pages.bin pages.expected)

# A bad file fails the build with the tool's one line, and a second build
# fails again rather than taking the old content as up to date.
configure_with(logo-other.png pages-bad.txt endscreen.ans)
foreach(attempt 1 2)
  build_content(failed log)
  if(NOT failed)
    message(FATAL_ERROR "build ${attempt} took pages-bad.txt")
  endif()
  string(FIND "${log}" "${sources}/pages-bad.txt:4:41: line has 41 characters, at most 40" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "build ${attempt} did not give the tool's message:\n${log}")
  endif()
endforeach()

# Back to good content.
configure_with(logo.png pages.txt endscreen.bin)
build_content_ok()
expect_same(picture.blk logo.expected)
expect_same(pages.bin pages.expected)
expect_same(endscreen.bin endscreen.bin)
