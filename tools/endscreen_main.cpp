// bbsad-endscreen IN.bin|IN.ans OUT: text art -> the show's 4,000-byte end screen.
#include "tools/end_screen.h"
#include "tools/input_limits.h"
#include "tools/tool_main.h"

namespace {

tools::Result<tools::Bytes> Convert(const tools::Bytes& file, const std::string& path) {
  std::optional<tools::ScreenFormat> format = tools::ScreenFormatOfPath(path);
  if (!format) {
    return tools::Problem{"", "is neither a .bin nor an .ans file"};
  }
  return tools::BuildEndScreen(file, *format);
}

}  // namespace

int main(int argc, char** argv) {
  return tools::RunTool(
      {"bbsad-endscreen",
       "Imports an 80 x 25 end screen: a .bin of 4000 bytes (character, attribute per cell)\n"
       "or an .ans drawn with ANSI escape sequences; a SAUCE record is ignored. No cell may\n"
       "blink (attribute bit 7) and rows 22..24 must be spaces with attribute 0Fh.\n"
       "Rows and columns in messages count from 0.",
       "the end screen: .bin or .ans", "the 4000-byte end screen to write", Convert,
       {tools::LargestEndScreenFile, "an end-screen file"}},
      argc, argv);
}
