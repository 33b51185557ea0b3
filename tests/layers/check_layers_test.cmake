# The layer check (cmake/CheckLayers.cmake) on small trees made here: one
# that keeps its rules passes; one with includes against the rules and a
# folder no rule names fails, naming each fault in a line of its own. Then
# the real tree with one wrong include planted in a copy of it.
#   cmake -DCHECKER=cmake/CheckLayers.cmake -DWORK=DIR -DSOURCE=DIR
#         "-DTREE_RULES=..." -P check_layers_test.cmake
cmake_minimum_required(VERSION 3.25)

set(rules "base:;lower:base;lower/inner:lower,base;upper:lower,lower/inner,base;side:base;tests:*")

function(write_tree root)
  file(REMOVE_RECURSE ${root})
  file(WRITE ${root}/base/base.h "#pragma once\n")
  file(WRITE ${root}/lower/lower.h "#pragma once\n#include \"base/base.h\"\n")
  file(WRITE ${root}/lower/inner/inner.h "#pragma once\n#include \"lower/lower.h\"\n")
  file(WRITE ${root}/upper/upper.cpp
    "#include \"upper/upper.h\"\n#include \"lower/inner/inner.h\"\n#include <vector>\n")
  file(WRITE ${root}/upper/upper.h "#pragma once\n")
  file(WRITE ${root}/side/side.h "#pragma once\n#include \"base/base.h\"\n")
  file(WRITE ${root}/tests/any_test.cpp "#include \"upper/upper.h\"\n#include \"side/side.h\"\n")
endfunction()

function(run_check root rules result_var output_var)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} "-DRULES=${rules}" -P ${CHECKER}
    RESULT_VARIABLE result ERROR_VARIABLE output OUTPUT_VARIABLE ignored)
  set(${result_var} ${result} PARENT_SCOPE)
  set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

function(expect_lines output)
  foreach(expected IN LISTS ARGN)
    string(FIND "${output}" "${expected}\n" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "missing the line \"${expected}\" in:\n${output}")
    endif()
  endforeach()
endfunction()

write_tree(${WORK}/good)
run_check(${WORK}/good "${rules}" result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "a tree that keeps its rules failed:\n${output}")
endif()

write_tree(${WORK}/bad)
# side/ may include only base/, base/ nothing, and lower/ not lower/inner/,
# a room of its own above it.
file(WRITE ${WORK}/bad/side/side.h "#pragma once\n#include \"lower/lower.h\"\n")
file(WRITE ${WORK}/bad/base/deep/base.cpp "  #  include \"upper/upper.h\"\n")
file(WRITE ${WORK}/bad/lower/lower.cpp "#include \"lower/inner/inner.h\"\n")
file(WRITE ${WORK}/bad/stray/stray.h "#pragma once\n")
run_check(${WORK}/bad "${rules}" result output)
if(result EQUAL 0)
  message(FATAL_ERROR "a tree with includes against its rules passed")
endif()
expect_lines("${output}"
  "side/side.h: #include \"lower/lower.h\": side/ may not include lower/"
  "base/deep/base.cpp: #  include \"upper/upper.h\": base/ may not include upper/"
  "lower/lower.cpp: #include \"lower/inner/inner.h\": lower/ may not include lower/inner/"
  "stray/ is a folder that no room rule names")
foreach(allowed "upper.cpp" "any_test.cpp" "inner.h:")
  string(FIND "${output}" "${allowed}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "an allowed include was reported (${allowed}):\n${output}")
  endif()
endforeach()

# The real tree passes, and one wrong include planted in a copy of its
# program fails it, in one line.
if(SOURCE)
  set(copy ${WORK}/tree)
  file(REMOVE_RECURSE ${copy})
  foreach(folder program content pc dos front host tools web app)
    file(COPY ${SOURCE}/${folder} DESTINATION ${copy})
  endforeach()
  run_check(${copy} "${TREE_RULES}" result output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the tree's own layers failed:\n${output}")
  endif()
  file(WRITE ${copy}/program/scene/planted.cpp "#include \"front/frame_sink.h\"\n")
  run_check(${copy} "${TREE_RULES}" result output)
  if(result EQUAL 0)
    message(FATAL_ERROR "the program including a front end's header passed the check")
  endif()
  expect_lines("${output}"
    "program/scene/planted.cpp: #include \"front/frame_sink.h\": program/scene/ may not include front/")
endif()
