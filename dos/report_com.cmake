# Prints a linked .COM's file size and how much of its 64 KiB segment the
# PSP, code, data and bss take; for a program image (dos/program_image.ld),
# the room its content region leaves for content. Run with -DNM=nm
# -DELF=x.elf -DCOM=x.COM.

function(with_separators number out)
  set(text "${number}")
  set(grouped "")
  string(LENGTH "${text}" length)
  while(length GREATER 3)
    math(EXPR head "${length} - 3")
    string(SUBSTRING "${text}" ${head} 3 tail)
    string(SUBSTRING "${text}" 0 ${head} text)
    set(grouped ",${tail}${grouped}")
    string(LENGTH "${text}" length)
  endwhile()
  set(${out} "${text}${grouped}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND ${NM} ${ELF} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot read the symbols of ${ELF}")
endif()
function(symbol_value name out)
  if(NOT symbols MATCHES "([0-9a-fA-F]+) [A-Za-z] ${name}\n")
    message(FATAL_ERROR "${ELF} has no symbol ${name}")
  endif()
  math(EXPR value "0x${CMAKE_MATCH_1}")
  set(${out} ${value} PARENT_SCOPE)
endfunction()

foreach(symbol __bss_start __bss_end __stack_top __stack_reserve)
  symbol_value(${symbol} ${symbol})
endforeach()
get_filename_component(name ${COM} NAME)

if(symbols MATCHES " __content_start\n")
  symbol_value(__content_start content_start)
  symbol_value(PictureBlock picture_block)
  math(EXPR code_bytes "${content_start} - 256")
  math(EXPR bss_bytes "${__bss_end} - ${__bss_start}")
  math(EXPR room_bytes "${__bss_start} - ${content_start}")
  math(EXPR picture_room_bytes "${__bss_start} - ${picture_block}")
  foreach(figure code bss room picture_room)
    with_separators(${${figure}_bytes} ${figure}_text)
  endforeach()
  message("${name}: code and data ${code_text} bytes, bss ${bss_text}, stack reserve "
          "${__stack_reserve}: ${room_text} bytes of room for content "
          "(${picture_room_text} for the picture block)")
  return()
endif()

file(SIZE ${COM} file_bytes)
math(EXPR stack_bytes "${__stack_top} - ${__bss_end}")
with_separators(${file_bytes} file_text)
with_separators(${__bss_end} used_text)
with_separators(${stack_bytes} stack_text)
message("${name}: ${file_text} bytes; segment ${used_text} of 65,536 bytes used, "
        "${stack_text} left for the stack")
