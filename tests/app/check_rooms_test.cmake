# The rooms check (cmake/CheckAppRooms.cmake) on small trees made here: one
# that keeps its rules passes; one with an include against the rules and a
# folder no rule names fails, naming each fault.
#   cmake -DCHECKER=cmake/CheckAppRooms.cmake -DWORK=DIR -P check_rooms_test.cmake
cmake_minimum_required(VERSION 3.25)

set(rules "base:;lower:base;upper:lower,base;side:base")

function(write_tree root)
  file(REMOVE_RECURSE ${root})
  file(WRITE ${root}/base/base.h "#pragma once\n")
  file(WRITE ${root}/lower/lower.h "#pragma once\n#include \"app/base/base.h\"\n")
  file(WRITE ${root}/upper/upper.cpp
    "#include \"app/upper/upper.h\"\n#include \"app/lower/lower.h\"\n#include \"app/version.h\"\n")
  file(WRITE ${root}/upper/upper.h "#pragma once\n")
  file(WRITE ${root}/side/side.h "#pragma once\n#include \"app/base/base.h\"\n")
  file(WRITE ${root}/main.cpp "#include \"app/upper/upper.h\"\n#include \"app/side/side.h\"\n")
endfunction()

function(run_check root result_var output_var)
  execute_process(COMMAND ${CMAKE_COMMAND} -DAPP_DIR=${root} "-DRULES=${rules}" -P ${CHECKER}
    RESULT_VARIABLE result ERROR_VARIABLE output OUTPUT_VARIABLE ignored)
  set(${result_var} ${result} PARENT_SCOPE)
  set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

write_tree(${WORK}/good)
run_check(${WORK}/good result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "a tree that keeps its rules failed:\n${output}")
endif()

write_tree(${WORK}/bad)
# side/ may include only base/; lower/ may not reach up to upper/.
file(WRITE ${WORK}/bad/side/side.h "#pragma once\n#include \"app/lower/lower.h\"\n")
file(WRITE ${WORK}/bad/lower/deep/inner.cpp "  #  include \"app/upper/upper.h\"\n")
file(WRITE ${WORK}/bad/stray/stray.h "#pragma once\n")
run_check(${WORK}/bad result output)
if(result EQUAL 0)
  message(FATAL_ERROR "a tree with includes against its rules passed")
endif()
foreach(expected
    "app/side/side.h: #include \"app/lower/lower.h\": side/ may not include lower/"
    "app/lower/deep/inner.cpp: #  include \"app/upper/upper.h\": lower/ may not include upper/"
    "app/stray/ is a folder that no room rule names")
  string(FIND "${output}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing \"${expected}\" in:\n${output}")
  endif()
endforeach()
string(FIND "${output}" "upper.cpp" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "an allowed include was reported:\n${output}")
endif()
