// bbsad-picture IN.png OUT: the logo -> the show's picture block.
#include "tools/picture_block.h"
#include "tools/input_limits.h"
#include "tools/tool_main.h"

int main(int argc, char** argv) {
  return tools::RunTool(
      {"bbsad-picture",
       "Codes a 640 x 200 8-bit indexed PNG into the show's picture block. The PNG's palette\n"
       "must hold 6-bit components widened to 8 bits, keep entries 0, 32, 48, 64, 80, 251,\n"
       "253 and 255 at their fixed colours, and leave rows 172..199, columns 156..475 at 0.",
       "the logo: 640 x 200, colour type 3, bit depth 8", "the picture block to write",
       [](const tools::Bytes& png, const std::string&) { return tools::BuildPictureBlock(png); },
       {tools::LargestLogoFile, "a logo file"}},
      argc, argv);
}
