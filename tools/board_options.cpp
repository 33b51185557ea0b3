#include "tools/board_options.h"

namespace tools {

void AddBoardOptions(CLI::App& app, BoardSources& sources) {
  app.add_option("--board", sources.board);
  app.add_option("--logo", sources.logo);
  app.add_option("--pages", sources.pages);
  app.add_option("--end-screen", sources.endScreen);
}

std::string BoardOptionsHelp(const std::string& examples) {
  static const std::string Help = R"(  --logo FILE          The board's logo instead of the built-in one: as
                       bbsad-picture takes it (a 640 x 200 8-bit indexed PNG).
  --pages FILE         The board's seven pages of three lines, as bbsad-pages
                       takes them (up to 21 lines of at most 40 characters).
  --end-screen FILE    The board's end screen, as bbsad-endscreen takes it
                       (an 80 x 25 .BIN, or an .ANS).
  --board FILE         A board file that bbsad-brand made: all three at once,
                       checked when it was made. --logo, --pages and
                       --end-screen given beside it replace its parts.
)";
  return Help + examples;
}

}  // namespace tools
