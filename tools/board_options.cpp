/*
 * Ties the command-line options for a board's content to a BoardSources and supplies their help
 * text. The parser stores through references, so the sources passed in must outlive the parsing.
 * The help is written by hand and must be changed along with the options.
 */
#include "tools/board_options.h"

namespace tools {

void AddBoardOptions(CLI::App& app, BoardSources& sources) {
  app.add_option("--board", sources.board);
  app.add_option("--logo", sources.logo);
  app.add_option("--pages", sources.pages);
  CLI::Option* endScreen = app.add_option("--end-screen", sources.endScreen);
  EndScreenOptions& options = sources.endScreenOptions;
  // The callback assigns only when the option is given, so the default row stays otherwise. The
  // capture refers to the caller's object, not to this function's local name. A negative row is
  // refused, and so is the option without --end-screen.
  app.add_option_function<int64_t>("--end-screen-rows", [&options](int64_t row) { options.firstRow = row; })
      ->check(CLI::NonNegativeNumber)
      ->needs(endScreen);
  app.add_option_function<int64_t>("--end-screen-columns",
                                   [&options](int64_t column) { options.firstColumn = column; })
      ->check(CLI::NonNegativeNumber)
      ->needs(endScreen);
  app.add_flag("--end-screen-ice", options.iceColours)->needs(endScreen);
}

std::string BoardOptionsHelp(const std::string& examples) {
  // A raw string, printed with its line breaks and columns exactly as they stand here.
  static const std::string Help = R"(  --logo FILE          The board's logo instead of the built-in one: as
                       bbsad-picture takes it (a 640 x 200 8-bit indexed PNG).
  --pages FILE         The board's seven pages of three lines, as bbsad-pages
                       takes them (up to 21 lines of at most 40 characters).
  --end-screen FILE    The board's end screen, as bbsad-endscreen takes it:
                       text art (.ans, .asc) or cells (.bin), with SAUCE.
  --end-screen-rows N  The art row shown on the end screen's row 0 (its
                       --rows); --end-screen-columns N the art column shown
                       in column 0 (its --columns).
  --end-screen-ice     iCE colours: attribute bit 7 of the end screen is a
                       bright background, not blink (its --ice).
  --board FILE         A board file that bbsad-brand made: all three at once,
                       checked when it was made. --logo, --pages and
                       --end-screen given beside it replace its parts.
)";
  return Help + examples;
}

}  // namespace tools
