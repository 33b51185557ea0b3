/*
 * Connects the command line to a BoardSources: each option is declared on the CLI11 app with its
 * checks, and parsing then writes the values into the sources. Rules between options, such as a
 * logo setting that needs a logo, are declared as well, so the parser refuses bad combinations
 * itself. FitLogoToComRoom replaces the picture room whatever it was, so its place before or after
 * parsing decides whether --logo-room counts. The help text is separate from the declarations and
 * has to be changed with them.
 */
#include "tools/board/options.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "host/command_line.h"
#include "tools/board/prebuilt_images.h"

namespace tools {

void AddBoardOptions(CLI::App& app, BoardSources& sources) {
  // Nothing excludes --logo, --pages or --end-screen beside a board file, because they may replace
  // its parts.
  app.add_option("--board", sources.board)->check(host::NonEmptyPath());
  CLI::Option* logo = app.add_option("--logo", sources.logo)->check(host::NonEmptyPath());
  // The callbacks below run during parsing, after this function has returned. They refer to the
  // object inside sources, which must therefore live until parsing is over.
  FitOptions& fit = sources.pictureOptions.fit;
  // These options are called --colours, --size and --no-scale in bbsad-picture. The names here
  // must stay equal to those declared below.
  sources.pictureOptions.names = {"--logo-colours", "--logo-size", "--logo-no-scale"};
  CLI::Option* fill = app.add_flag_callback("--logo-fill", [&fit] { fit.scaling = Scaling::Fill; })
                          ->needs(logo);
  CLI::Option* noScale =
      app.add_flag_callback("--logo-no-scale", [&fit] { fit.scaling = Scaling::None; })
          ->needs(logo)
          ->excludes(fill);
  // A position needs --logo-no-scale, and through it --logo. In a CLI11 validator an empty string
  // means accepted and other text is the error. The check runs before the callback, so the
  // callback parses a value already known to be good.
  app.add_option_function<std::string>("--logo-at", [&fit](const std::string& at) { fit.at = ParsePosition(at); })
      ->check(CLI::Validator(
          [](std::string& at) {
            return ParsePosition(at) ? std::string()
                                     : "takes X,Y in pixels, such as 0,20 or -100,0, not " + at;
          },
          "X,Y"))
      ->needs(noScale);
  // A box to fit into contradicts --logo-no-scale, so the two exclude each other; --logo-fill may
  // be combined with it.
  app.add_option_function<std::string>("--logo-size", [&fit](const std::string& size) { fit.box = ParseSize(size); })
      ->check(CLI::Validator(
          [](std::string& size) {
            return ParseSize(size) ? std::string()
                                   : "takes WxH in pixels, at most 640x200, such as 320x100, not " + size;
          },
          "WxH"))
      ->needs(logo)
      ->excludes(noScale);
  app.add_flag("--logo-under-text", fit.underText)->needs(logo);
  app.add_flag("--logo-dither", sources.pictureOptions.dither)->needs(logo);
  app.add_option_function<int>("--logo-colours",
                               [&sources](int colours) { sources.pictureOptions.colours = colours; })
      ->check(host::WholeNumberFrom(1, MostColours))
      ->needs(logo);
  app.add_option_function<std::string>("--logo-room",
                                       [&sources](const std::string& room) {
                                         // No DOS room set means the picture block's whole room,
                                         // so exe clears a room set earlier. IsMember has already
                                         // refused other words, which leaves com for the code
                                         // after this branch.
                                         if (room == "exe") {
                                           sources.pictureOptions.dosRoom.reset();
                                           return;
                                         }
                                         // The room is looked up only when com is asked for. A
                                         // missing image is an error here, because the user named
                                         // that room; FitLogoToComRoom accepts the same absence
                                         // and leaves the room unset.
                                         std::optional<size_t> com = PrebuiltDosPictureRoom();
                                         if (!com) {
                                           throw CLI::ValidationError(
                                               "--logo-room", "com: BBSAD.COM's program image is not "
                                                              "installed beside this program");
                                         }
                                         sources.pictureOptions.dosRoom = com;
                                       })
      ->check(CLI::IsMember({"com", "exe"}))
      ->needs(logo);
  app.add_option("--pages", sources.pages)->check(host::NonEmptyPath());
  CLI::Option* endScreen = app.add_option("--end-screen", sources.endScreen)->check(host::NonEmptyPath());
  EndScreenOptions& options = sources.endScreenOptions;
  // Despite the plural name the option takes one number, the first art row to show: 25 puts art
  // row 25 on screen row 0. The columns option works the same way.
  app.add_option_function<int64_t>("--end-screen-rows", [&options](int64_t row) { options.firstRow = row; })
      ->check(host::WholeNumberFrom(0, LargestFirstRowOrColumn))
      ->needs(endScreen);
  app.add_option_function<int64_t>("--end-screen-columns",
                                   [&options](int64_t column) { options.firstColumn = column; })
      ->check(host::WholeNumberFrom(0, LargestFirstRowOrColumn))
      ->needs(endScreen);
  app.add_flag("--end-screen-ice", options.iceColours)->needs(endScreen);
  // WrapOfName gets one of the two listed words, since the membership check comes first. A new
  // wrap mode has to be added to that list too.
  app.add_option_function<std::string>("--end-screen-wrap",
                                       [&options](const std::string& wrap) { options.wrap = WrapOfName(wrap); })
      ->check(CLI::IsMember({"immediate", "deferred"}))
      ->needs(endScreen);
  app.add_flag("--end-screen-replace", options.replace)->needs(endScreen);
}

void FitLogoToComRoom(BoardSources& sources, const std::string& comPath) {
  sources.pictureOptions.dosRoom = PrebuiltDosPictureRoom();
  // Drops the directory and the last extension: out/myboard.com becomes MYBOARD.EXE.
  std::string stem = std::filesystem::path(comPath).stem().string();
  std::transform(stem.begin(), stem.end(), stem.begin(), [](unsigned char c) { return std::toupper(c); });
  sources.pictureOptions.exeName = stem + ".EXE";
}

std::string BoardOptionsHelp(const std::string& examples) {
  static const std::string Help = R"(  --logo FILE          The board's logo instead of the built-in one, as
                       bbsad-picture takes it: a PNG, JPEG, GIF, BMP or WebP,
                       fitted to 640 x 200 beside the text and to its room
                       (see --logo-room).
  --logo-fill, --logo-no-scale, --logo-at X,Y, --logo-under-text,
  --logo-dither, --logo-colours N, --logo-size WxH
                       bbsad-picture's --fill, --no-scale, --at, --under-text,
                       --dither, --colours and --size for the logo.
  --logo-room com|exe  The room the logo is fitted to: exe, the picture
                       block's whole 65,535 bytes that BBSAD.EXE gives it
                       (the default, but for a .COM), or com, the room
                       BBSAD.COM leaves, to see or keep what a .COM shows.
  --pages FILE         The board's seven pages of three lines, as bbsad-pages
                       takes them (up to 21 lines of at most 40 characters).
  --end-screen FILE    The board's end screen, as bbsad-endscreen takes it:
                       text art (.ans, .asc, .avt, .pcb), XBin (.xb) or cells
                       (.bin), with SAUCE.
  --end-screen-rows N  The art row shown on the end screen's row 0 (its
                       --rows); --end-screen-columns N the art column shown
                       in column 0 (its --columns).
  --end-screen-ice     iCE colours: attribute bit 7 of the end screen is a
                       bright background, not blink (its --ice).
  --end-screen-wrap immediate|deferred, --end-screen-replace
                       Its --wrap (how a full row ends) and --replace (UTF-8
                       characters code page 437 lacks take their nearest form).
  --board FILE         A board file that bbsad-brand made: all three at once,
                       checked when it was made. --logo, --pages and
                       --end-screen given beside it replace its parts.
)";
  return Help + examples;
}

}  // namespace tools
