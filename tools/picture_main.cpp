// bbsad-picture IN OUT [options]: a picture (PNG, JPEG, GIF, BMP) -> the
// show's picture block, with a one-line account of what it made.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>

#include "host/command_line.h"
#include "host/ending_signals.h"
#include "tools/board/com_image.h"
#include "tools/common/file_io.h"
#include "tools/common/input_file.h"
#include "tools/board/input_limits.h"
#include "tools/picture/import.h"
#include "tools/picture/preview.h"
#include "tools/tool_main.h"

namespace {

constexpr const char* Name = "bbsad-picture";

constexpr const char* Description =
    "Makes the show's picture block from a picture: PNG, JPEG, GIF, BMP or WebP of any size up to\n"
    "16384 pixels a side. It is scaled to fit 640 x 200 keeping its shape and centred (what it\n"
    "does not cover, and transparent pixels, show the stars; partly transparent ones are\n"
    "blended over black), kept clear of the text band (rows 172..199, columns 156..475), and\n"
    "given up to 248 colours of the VGA's 6-bit palette. The block fits its whole 65,535\n"
    "bytes, the room BBSAD.EXE gives it, or the room given by --dos-room (or that the program\n"
    "image given by --dos-image leaves): fewer colours, no dithering or\n"
    "light smoothing are tried until it does. An indexed 640 x 200 PNG that already meets\n"
    "every rule (6-bit palette, entries 0, 32, 48, 64, 80, 251, 253, 255 fixed, band empty)\n"
    "is taken as it is. On success one line says what was made.";

// BBSAD.COM is one 64 KiB segment: no room in it is larger.
constexpr uint64_t LargestDosRoom = 64 * 1024;

// For mistakes found after the parser has accepted the arguments. It returns the exit code, so
// main can report and leave in one statement.
int UsageFailure(const std::string& message) {
  std::cerr << Name << ": " << message << " (see --help)\n";
  return tools::UsageError;
}

}  // namespace

// Goes from arguments to files in a fixed order: parse, check the options together, compare the
// paths, find the room, import, make the preview, write. Writing comes last, so a refused
// argument, a bad input or a failed preview ends the run before WriteFilesAtomically is called.
int main(int argc, char** argv) {
  // No signal leaves an output's temporary behind.
  host::RemoveTemporariesOnEndingSignals();
  CLI::App app(Description, Name);
  // The parser keeps references to these variables and fills them in ReadToolArguments; until then
  // they hold their defaults.
  std::string inputPath;
  std::string outputPath;
  std::string at;
  std::string previewPath;
  bool fill = false;
  bool noScale = false;
  bool previewBand = false;
  tools::PictureOptions options;
  // 0 means not given, here and for `colours`: the range checks on both options start at 1, so a
  // user cannot enter it.
  size_t dosRoom = 0;
  int colours = 0;
  app.add_option("IN", inputPath, "the picture: PNG, JPEG, GIF, BMP or WebP")->required()->check(host::NonEmptyPath());
  app.add_option("OUT", outputPath, "the picture block to write")->required()->check(host::NonEmptyPath());
  CLI::Option* fillOption = app.add_flag("--fill", fill, "cover 640 x 200 (or the rows above the text) and crop");
  CLI::Option* noScaleOption =
      app.add_flag("--no-scale", noScale, "take the pixels as they are, cropped or padded");
  // The parser itself refuses the two together, which lets the choice of scaling below test them
  // in either order.
  fillOption->excludes(noScaleOption);
  CLI::Option* atOption =
      app.add_option("--at", at, "with --no-scale: where the picture's top-left pixel goes (default: centred)")
      ->type_name("X,Y")
      ->needs(noScaleOption);
  std::string size;
  // Works with --fill as well as with the default fit; only --no-scale rules it out, as no box is
  // fitted then.
  CLI::Option* sizeOption =
      app.add_option("--size", size, "fit (or with --fill cover) a smaller box than 640 x 200, such as 320x100")
          ->type_name("WxH")
          ->excludes(noScaleOption);
  app.add_flag("--under-text", options.fit.underText,
               "use all 200 rows and clear the text band, rather than fit above it");
  app.add_flag("--dither", options.dither, "error diffusion (dropped if the block would not fit)");
  app.add_option("--colours", colours, "at most N colours (1..248, default 248)")
      ->type_name("N")
      ->check(host::WholeNumberFrom(1, tools::MostColours));
  CLI::Option* dosRoomOption =
      app.add_option("--dos-room", dosRoom, "bytes free for the picture block in BBSAD.COM")
          ->type_name("BYTES")
          ->check(host::WholeNumberFrom(1, LargestDosRoom));
  std::string dosImagePath;
  // Both options set options.dosRoom. Excluding one another, they cannot overwrite each other's
  // value.
  app.add_option("--dos-image", dosImagePath,
                 "fit the block to the room BBSAD.COM's program image leaves (bbsad-com.image)")
      ->type_name("FILE")
      ->excludes(dosRoomOption);
  CLI::Option* previewOption =
      app.add_option("--preview", previewPath, "also write the logo as the show displays it, 640 x 200")
          ->type_name("P.png")
          ->check(host::NonEmptyPath());
  app.add_flag("--preview-band", previewBand, "outline the text band in the preview")->needs(previewOption);
  // A value here ends the run, also after --help, where it is 0. Without one the variables above
  // are filled.
  if (std::optional<int> exit = tools::ReadToolArguments(app, argc, argv, {.name = Name})) {
    return *exit;
  }
  // The count tells whether the option was given, so whatever text came with it is parsed and a
  // bad one is refused rather than ignored.
  if (atOption->count() != 0) {
    std::optional<tools::Position> position = tools::ParsePosition(at);
    if (!position) {
      return UsageFailure("--at takes X,Y in pixels, such as 0,20 or -100,0, not " + at);
    }
    options.fit.at = position;
  }
  if (sizeOption->count() != 0) {
    std::optional<tools::Size> box = tools::ParseSize(size);
    if (!box) {
      return UsageFailure("--size takes WxH in pixels, at most 640x200, such as 320x100, not " + size);
    }
    options.fit.box = box;
  }
  // Compares the paths as typed, so "p.png" and "./p.png" differ here. A match is a usage error,
  // reported before any file is looked at.
  if (!previewPath.empty() && previewPath == outputPath) {
    return UsageFailure("--preview needs a path of its own, not OUT");
  }
  // With neither flag the picture is scaled to fit.
  options.fit.scaling = fill ? tools::Scaling::Fill : noScale ? tools::Scaling::None : tools::Scaling::Fit;
  // Left unset when not given, so that ImportPicture can tell no room from a stated one.
  if (dosRoom > 0) {
    options.dosRoom = dosRoom;
  }
  // Before anything is read or written.
  std::vector<std::string> outputPaths = {outputPath};
  if (!previewPath.empty()) {
    outputPaths.push_back(previewPath);
  }
  std::vector<std::string> inputPaths = {inputPath};
  // The program image is an input too, so the outputs are checked against it as well as against
  // the picture.
  if (!dosImagePath.empty()) {
    inputPaths.push_back(dosImagePath);
  }
  if (std::optional<tools::FailedOutput> shared = tools::RefuseSharedFiles(inputPaths, outputPaths)) {
    return tools::RefuseFile(shared->path, shared->problem);
  }
  // Done after the path check and before the picture is read. A problem is reported under the
  // image's own path, not the picture's.
  if (!dosImagePath.empty()) {
    tools::Result<size_t> room = tools::PictureRoomOfComImageFile(dosImagePath);
    if (!room.ok()) {
      return tools::RefuseFile(dosImagePath, room.problem());
    }
    options.dosRoom = room.value();
  }
  // Otherwise the default in PictureOptions stands.
  if (colours > 0) {
    options.colours = colours;
  }

  tools::Result<tools::Bytes> input = tools::ReadInputFile(inputPath, tools::LogoFileLimit);
  if (!input.ok()) {
    return tools::RefuseFile(inputPath, input.problem());
  }
  // By now `options` must be complete: scaling, position, box, room and colours are all read from
  // it here.
  tools::Result<tools::ImportedPicture> imported = tools::ImportPicture(input.value(), options);
  if (!imported.ok()) {
    return tools::RefuseFile(inputPath, imported.problem());
  }
  std::vector<tools::OutputFile> files = {{outputPath, imported.value().block}};
  if (!previewPath.empty()) {
    // Made from the finished block rather than from the imported picture, so the preview shows
    // what the block itself holds.
    tools::Result<tools::Bytes> made = tools::PreviewOfBlock(imported.value().block, previewBand);
    if (!made.ok()) {
      return tools::RefuseFile(previewPath, made.problem());
    }
    files.push_back({previewPath, std::move(made.value())});
  }
  // One call takes the block and the preview together, and the failure names the path it concerns.
  if (std::optional<tools::FailedOutput> failure = tools::WriteFilesAtomically(files)) {
    return tools::RefuseFile(failure->path, failure->problem);
  }
  // Printed only once writing has succeeded, so a script can take this line as the sign that the
  // outputs exist.
  std::cout << inputPath << ": " << imported.value().summary << '\n';
  return 0;
}
