# Building real-mode .COM programs with the host's g++ -m16 and ld.
#
# bbsad_dos_toolchain_works(RESULT): whether g++ -m16 compiles and links a
# .COM on this machine (and settles the link flags).
# bbsad_add_com(TARGET t OUTPUT file.COM SOURCES a.cpp ...
#               [SCRIPT linker.ld] [START start.S] [DEFINES NAME ...]
#               [INCLUDES dir ...] [DEPENDS target ...] [ALL]):
# compiles every source for real mode (with -DNAME for each of DEFINES),
# links them behind dos/start.S (or START) with dos/com.ld (or SCRIPT) into
# OUTPUT and prints the file size and the segment use. With
# dos/program_image.ld (or dos/exe_image.ld), OUTPUT is a program image with
# an empty content region, and the report gives the region's room.
#
# The objects are linked with link-time optimisation, and the pc.h services
# are inline (dos/ports.h, dos/far_memory.h). Code is optimised for size:
# the glyph blit is straight code by its own making (program/scene/glyphs.cpp),
# per glyph row and plane an output and four moves from one base register
# (3,840 of them a page), which -O3 would make no shorter in instructions.
# bench/dos_cycles.sh measures what the show needs.

# A 386 or later: the code uses 32-bit registers in real mode. Kept in the
# cache so that every folder that calls bbsad_add_com sees them.
set(BBSAD_DOS_FLAGS
  -m16 -march=i386 -Os -std=c++20 -flto -DBBSAD_REAL_MODE
  -ffreestanding -fno-exceptions -fno-rtti -fno-pic -fno-stack-protector
  -fno-asynchronous-unwind-tables -fno-threadsafe-statics -nostdinc++ -nostdlib
  -fcf-protection=none -fomit-frame-pointer -ffunction-sections -fdata-sections
  -Wall -Wextra -Wpedantic -Wshadow -Werror
  CACHE INTERNAL "g++ flags for real-mode code")
set(bbsad_dos_base_link_flags -static -no-pie -Wl,--build-id=none -Wl,--gc-sections)

function(bbsad_dos_toolchain_works result)
  set(dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  set(probe ${CMAKE_BINARY_DIR}/dos_probe)
  file(MAKE_DIRECTORY ${probe})
  file(WRITE ${probe}/probe.cpp
    "extern \"C\" void ComMain() { asm volatile(\"int $0x21\" : : \"a\"(0x4C00)); }\n")
  execute_process(
    COMMAND ${CMAKE_CXX_COMPILER} ${BBSAD_DOS_FLAGS} -c ${probe}/probe.cpp -o ${probe}/probe.o
    RESULT_VARIABLE compiled OUTPUT_QUIET ERROR_QUIET)
  execute_process(
    COMMAND ${CMAKE_CXX_COMPILER} -m16 -c ${dir}/start.S -o ${probe}/start.o
    RESULT_VARIABLE assembled OUTPUT_QUIET ERROR_QUIET)
  set(${result} FALSE PARENT_SCOPE)
  if(NOT compiled EQUAL 0 OR NOT assembled EQUAL 0)
    return()
  endif()
  # Newer ld warns of the one read-write-execute segment that a .COM is.
  foreach(extra "-Wl,--no-warn-rwx-segments" "")
    set(flags ${bbsad_dos_base_link_flags} ${extra})
    execute_process(
      COMMAND ${CMAKE_CXX_COMPILER} ${BBSAD_DOS_FLAGS} ${flags} -T ${dir}/com.ld
        -o ${probe}/probe.elf ${probe}/start.o ${probe}/probe.o
      RESULT_VARIABLE linked OUTPUT_QUIET ERROR_QUIET)
    if(linked EQUAL 0)
      set(BBSAD_DOS_LINK_FLAGS ${flags} CACHE INTERNAL "g++ flags for linking a .COM")
      set(${result} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# The object file of one source, under the target's own folder.
function(bbsad_dos_object target source out)
  file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${source})
  if(relative MATCHES "^\\.\\.")
    get_filename_component(relative ${source} NAME)
    set(relative "external/${relative}")
  endif()
  set(${out} ${CMAKE_CURRENT_BINARY_DIR}/${target}.objects/${relative}.o PARENT_SCOPE)
endfunction()

function(bbsad_add_com)
  cmake_parse_arguments(COM "ALL" "TARGET;OUTPUT;SCRIPT;START" "SOURCES;INCLUDES;DEPENDS;DEFINES" ${ARGN})
  set(dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  if(NOT COM_SCRIPT)
    set(COM_SCRIPT ${dir}/com.ld)
  endif()
  if(NOT COM_START)
    set(COM_START ${dir}/start.S)
  endif()
  set(defines)
  foreach(define IN LISTS COM_DEFINES)
    list(APPEND defines -D${define})
  endforeach()
  set(includes -I${CMAKE_SOURCE_DIR})
  foreach(include_dir IN LISTS COM_INCLUDES)
    list(APPEND includes -I${include_dir})
  endforeach()

  set(objects)
  foreach(source ${COM_START} ${COM_SOURCES})
    bbsad_dos_object(${COM_TARGET} ${source} object)
    get_filename_component(object_dir ${object} DIRECTORY)
    file(RELATIVE_PATH shown ${CMAKE_SOURCE_DIR} ${source})
    if(source MATCHES "\\.S$")
      set(flags -m16)
    else()
      # pc.h's inline services on the real machine, in every C++ file.
      set(flags ${BBSAD_DOS_FLAGS} ${defines} -include dos/pc_inline.h)
    endif()
    add_custom_command(
      OUTPUT ${object}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${object_dir}
      COMMAND ${CMAKE_CXX_COMPILER} ${flags} ${includes}
        -MD -MF ${object}.d -c ${source} -o ${object}
      DEPENDS ${source}
      DEPFILE ${object}.d
      COMMENT "Compiling ${shown} for real mode"
      VERBATIM)
    list(APPEND objects ${object})
  endforeach()

  get_filename_component(name ${COM_OUTPUT} NAME)
  get_filename_component(stem ${COM_OUTPUT} NAME_WE)
  get_filename_component(output_dir ${COM_OUTPUT} DIRECTORY)
  set(elf ${CMAKE_CURRENT_BINARY_DIR}/${COM_TARGET}.objects/${stem}.elf)
  # The ELF keeps the symbols for the size report and for a disassembly;
  # the .COM is its image from 100h on.
  add_custom_command(
    OUTPUT ${COM_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
    COMMAND ${CMAKE_CXX_COMPILER} ${BBSAD_DOS_FLAGS} ${BBSAD_DOS_LINK_FLAGS}
      -Wl,--oformat,elf32-i386 -T ${COM_SCRIPT} -o ${elf} ${objects}
    COMMAND ${CMAKE_OBJCOPY} -O binary ${elf} ${COM_OUTPUT}.part
    COMMAND ${CMAKE_COMMAND} -E rename ${COM_OUTPUT}.part ${COM_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DELF=${elf} -DCOM=${COM_OUTPUT}
      -P ${dir}/report_com.cmake
    DEPENDS ${objects} ${COM_SCRIPT} ${dir}/report_com.cmake
    COMMENT "Linking ${name}"
    VERBATIM)
  if(COM_ALL)
    add_custom_target(${COM_TARGET} ALL DEPENDS ${COM_OUTPUT})
  else()
    add_custom_target(${COM_TARGET} DEPENDS ${COM_OUTPUT})
  endif()
  if(COM_DEPENDS)
    add_dependencies(${COM_TARGET} ${COM_DEPENDS})
  endif()
endfunction()
