// bbsad-pages IN.txt OUT: pages.txt -> the show's 840 bytes of text pages.
#include "tools/pages/text_pages.h"
#include "tools/board/input_limits.h"
#include "tools/tool_main.h"

int main(int argc, char** argv) {
  return tools::RunFileConverter(
      {"bbsad-pages",
       "Compiles seven pages of three lines into the show's text pages (" + std::to_string(TextPagesBytes) +
           " bytes).\n"
       "The file has up to 21 lines (missing ones are blank), each page text (no\n"
       "comments), of printable ASCII (20h..7Eh) with at most 40 characters once\n"
       "trimmed; each is set in the middle of 40 columns, an empty line stays blank.\n"
       "UTF-8 or code page 437, CRLF, trailing spaces and a missing last newline are fine.",
       "pages.txt: up to 21 lines", "the " + std::to_string(TextPagesBytes) + "-byte text pages to write",
       [](const tools::Bytes& text, const std::string&) { return tools::CompileTextPages(text); },
       tools::PagesFileLimit},
      argc, argv);
}
