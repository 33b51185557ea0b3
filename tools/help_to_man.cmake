# Writes a tool's manual page from its --help, so that the two say the same:
#   cmake -DTOOL=path/to/tool -DNAME=bbsad-pages -DVERSION=1.0.0 -DOUT=bbsad-pages.1 -P help_to_man.cmake
# NAME gets the help's first sentence, SYNOPSIS its usage line, DESCRIPTION
# the text before it, OPTIONS the arguments as the help lays them out.
execute_process(COMMAND ${TOOL} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TOOL} --help failed (${status})")
endif()
string(FIND "${help}" "\nUsage: " usage_at)
if(usage_at LESS 0)
  message(FATAL_ERROR "${TOOL} --help has no usage line")
endif()
string(SUBSTRING "${help}" 0 ${usage_at} description)
math(EXPR after_usage "${usage_at} + 8")
string(SUBSTRING "${help}" ${after_usage} -1 rest)
string(FIND "${rest}" "\n" usage_end)
string(SUBSTRING "${rest}" 0 ${usage_end} usage)
string(SUBSTRING "${rest}" ${usage_end} -1 arguments)
string(STRIP "${arguments}" arguments)

# Text as roff takes it: backslashes, hyphens, and a leading dot or quote.
function(roff text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "\n([.'])" "\n\\\\&\\1" text "${text}")
  if(text MATCHES "^[.']")
    set(text "\\&${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

string(REPLACE "\n" " " flat "${description}")
string(FIND "${flat}" ". " sentence_end)
if(sentence_end LESS 0)
  set(summary "${flat}")
else()
  string(SUBSTRING "${flat}" 0 ${sentence_end} summary)
endif()
string(TOUPPER "${NAME}" title)
string(FIND "${usage}" " " name_end)
math(EXPR name_end "${name_end} + 1")
string(SUBSTRING "${usage}" ${name_end} -1 synopsis)
roff("${summary}" summary)
roff("${description}" description)
roff("${synopsis}" synopsis)
roff("${arguments}" arguments)
roff("${NAME}" name)
file(WRITE "${OUT}.part"
  ".TH ${title} 1 \"\" \"bbsad ${VERSION}\" \"User Commands\"\n"
  ".SH NAME\n${name} \\- ${summary}\n"
  ".SH SYNOPSIS\n.B ${name}\n${synopsis}\n"
  ".SH DESCRIPTION\n${description}\n"
  ".SH ARGUMENTS\n.nf\n${arguments}\n.fi\n"
  ".SH SEE ALSO\nbbsad(1), bbsad\\-brand(1)\n")
file(RENAME "${OUT}.part" "${OUT}")
