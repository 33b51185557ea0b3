# The segment script refuses what cannot work as a .COM, with a clear
# message: a program that leaves no room for the stack, and one that needs a
# static constructor. Run with -DCXX= -DDOS_DIR= -DSOURCE_DIR= -DWORK=
# -DCOMPILE_FLAGS=a|b -DLINK_FLAGS=a|b.
string(REPLACE "|" ";" compile_flags "${COMPILE_FLAGS}")
string(REPLACE "|" ";" link_flags "${LINK_FLAGS}")
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${CXX} -m16 -c ${DOS_DIR}/start.S -o ${WORK}/start.o
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot assemble dos/start.S")
endif()

set(cases
  "too_large|do not fit into one 64 KiB segment"
  "needs_constructor|needs a constructor")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 expected)
  set(source ${CMAKE_CURRENT_LIST_DIR}/link_limits/${name}.cpp)
  execute_process(
    COMMAND ${CXX} ${compile_flags} -I${SOURCE_DIR} -c ${source} -o ${WORK}/${name}.o
    RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}.cpp does not compile:\n${errors}")
  endif()
  execute_process(
    COMMAND ${CXX} ${compile_flags} ${link_flags} -T ${DOS_DIR}/com.ld
      -o ${WORK}/${name}.elf ${WORK}/start.o ${WORK}/${name}.o
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(status EQUAL 0)
    message(FATAL_ERROR "${name}: the link succeeded; expected it to fail")
  endif()
  string(FIND "${output}${errors}" "${expected}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "${name}: the link failed without saying \"${expected}\":\n${errors}")
  endif()
  message(STATUS "${name}: refused with \"${expected}\"")
endforeach()
file(REMOVE_RECURSE ${WORK})
