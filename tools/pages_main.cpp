// bbsad-pages IN.txt OUT: pages.txt -> the show's 840 bytes of text pages.
#include <iostream>

#include "tools/pages/text_pages.h"
#include "tools/board/input_limits.h"
#include "tools/tool_main.h"

// Hands RunFileConverter the tool's texts, the conversion as a lambda and the input limit; what it
// returns becomes the exit status.
int main(int argc, char** argv) {
  return tools::RunFileConverter(
      {"bbsad-pages",
       "Compiles seven pages of three lines into the show's text pages (" + std::to_string(TextPagesBytes) +
           " bytes).\n"
       "The file has up to 21 lines (missing ones are blank), each page text (no\n"
       "comments), or up to seven paragraphs of up to three lines between blank lines,\n"
       "one a page. Characters are printable ASCII or code page 437 beyond it (accented\n"
       "letters, box lines, blocks), at most 40 a line once trimmed; each line is set in\n"
       "the middle of 40 columns, an empty line stays blank. UTF-8, UTF-16 (with its byte\n"
       "order mark) or code page 437; LF, CR LF or CR line ends; tabs to the next column\n"
       "of 8; typographic quotes, dashes and ellipses as ASCII. Notes on what was changed\n"
       "go to standard error.",
       "pages.txt: up to 21 lines", "the " + std::to_string(TextPagesBytes) + "-byte text pages to write",
       [](const tools::Bytes& text, const std::string& path) -> tools::Result<tools::Bytes> {
         // CompilePages rather than CompileTextPages, which returns the pages alone and would lose
         // the notes.
         tools::Result<tools::CompiledPages> compiled = tools::CompilePages(text);
         if (!compiled.ok()) {
           // Returned before the notes are printed, so a refused file yields its problem and no
           // notes.
           return compiled.problem();
         }
         // Notes do not stop the conversion. Each goes out on its own line after the input's path,
         // apart from the bytes returned below.
         for (const std::string& note : compiled.value().notes) {
           std::cerr << path << ": " << note << '\n';
         }
         return compiled.value().pages;
       },
       tools::PagesFileLimit},
      argc, argv);
}
