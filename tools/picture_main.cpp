// bbsad-picture IN OUT [options]: a picture (PNG, JPEG, GIF, BMP) -> the
// show's picture block, with a one-line account of what it made.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>
#include <charconv>
#include <string_view>

#include "host/ending_signals.h"
#include "tools/file_io.h"
#include "tools/picture_import.h"
#include "tools/picture_preview.h"

namespace {

inline constexpr int ContentError = 1;
inline constexpr int UsageError = 2;

constexpr const char* Description =
    "Makes the show's picture block from a picture: PNG, JPEG, GIF or BMP of any size up to\n"
    "16384 pixels a side. It is scaled to fit 640 x 200 keeping its shape and centred (what it\n"
    "does not cover, and transparent pixels, show the stars), kept clear of the text band\n"
    "(rows 172..199, columns 156..475), and given up to 248 colours of the VGA's 6-bit palette.\n"
    "By default the block fits the room given by --dos-room: fewer colours, no dithering or\n"
    "light smoothing are tried until it does. An indexed 640 x 200 PNG that already meets\n"
    "every rule (6-bit palette, entries 0, 32, 48, 64, 80, 251, 253, 255 fixed, band empty)\n"
    "is taken as it is. On success one line says what was made.";

int UsageFailure(const std::string& message) {
  std::string line = message;
  std::replace(line.begin(), line.end(), '\n', ' ');
  std::cerr << "bbsad-picture: " << line << " (see --help)\n";
  return UsageError;
}

// "X,Y": two whole numbers, each at most five digits, either may be negative.
std::optional<int> ParseCoordinate(std::string_view text) {
  std::string_view digits = !text.empty() && text[0] == '-' ? text.substr(1) : text;
  if (digits.empty() || digits.size() > 5 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::optional<tools::Position> ParsePosition(const std::string& text) {
  size_t comma = text.find(',');
  if (comma == std::string::npos) {
    return std::nullopt;
  }
  std::optional<int> x = ParseCoordinate(std::string_view(text).substr(0, comma));
  std::optional<int> y = ParseCoordinate(std::string_view(text).substr(comma + 1));
  if (!x || !y) {
    return std::nullopt;
  }
  return tools::Position{*x, *y};
}

}  // namespace

int main(int argc, char** argv) {
  // No signal leaves an output's temporary behind.
  host::RemoveTemporariesOnEndingSignals();
  CLI::App app(Description, "bbsad-picture");
  std::string inputPath;
  std::string outputPath;
  std::string at;
  std::string previewPath;
  bool fill = false;
  bool noScale = false;
  bool previewBand = false;
  tools::PictureOptions options;
  size_t dosRoom = 0;
  int colours = 0;
  app.add_option("IN", inputPath, "the picture: PNG, JPEG, GIF or BMP")->required();
  app.add_option("OUT", outputPath, "the picture block to write")->required();
  CLI::Option* fillOption = app.add_flag("--fill", fill, "cover 640 x 200 (or the rows above the text) and crop");
  CLI::Option* noScaleOption =
      app.add_flag("--no-scale", noScale, "take the pixels as they are, cropped or padded");
  fillOption->excludes(noScaleOption);
  app.add_option("--at", at, "with --no-scale: where the picture's top-left pixel goes (default: centred)")
      ->type_name("X,Y")
      ->needs(noScaleOption);
  app.add_flag("--under-text", options.fit.underText,
               "use all 200 rows and clear the text band, rather than fit above it");
  app.add_flag("--dither", options.dither, "error diffusion (dropped if the block would not fit)");
  app.add_option("--colours", colours, "at most N colours (1..248, default 248)")
      ->type_name("N")
      ->check(CLI::Range(1, tools::MostColours));
  app.add_option("--dos-room", dosRoom, "bytes free for the picture block in BBSAD.COM")
      ->type_name("BYTES")
      ->check(CLI::PositiveNumber);
  CLI::Option* previewOption =
      app.add_option("--preview", previewPath, "also write the logo as the show displays it, 640 x 200")
          ->type_name("P.png");
  app.add_flag("--preview-band", previewBand, "outline the text band in the preview")->needs(previewOption);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::ParseError& error) {
    return UsageFailure(error.what());
  }
  if (!at.empty()) {
    std::optional<tools::Position> position = ParsePosition(at);
    if (!position) {
      return UsageFailure("--at takes X,Y in pixels, such as 0,20 or -100,0, not " + at);
    }
    options.fit.at = position;
  }
  if (!previewPath.empty() && previewPath == outputPath) {
    return UsageFailure("--preview needs a path of its own, not OUT");
  }
  options.fit.scaling = fill ? tools::Scaling::Fill : noScale ? tools::Scaling::None : tools::Scaling::Fit;
  if (dosRoom > 0) {
    options.dosRoom = dosRoom;
  }
  if (colours > 0) {
    options.colours = colours;
  }

  std::vector<std::string> outputPaths = {outputPath};
  if (!previewPath.empty()) {
    outputPaths.push_back(previewPath);
  }
  if (std::optional<tools::FailedOutput> shared = tools::RefuseSharedFiles({inputPath}, outputPaths)) {
    std::cerr << tools::FormatProblem(shared->path, shared->problem) << '\n';
    return ContentError;
  }
  tools::Result<tools::Bytes> input = tools::ReadWholeFile(inputPath);
  if (!input.ok()) {
    std::cerr << tools::FormatProblem(inputPath, input.problem()) << '\n';
    return ContentError;
  }
  tools::Result<tools::ImportedPicture> imported = tools::ImportPicture(input.value(), options);
  if (!imported.ok()) {
    std::cerr << tools::FormatProblem(inputPath, imported.problem()) << '\n';
    return ContentError;
  }
  std::vector<tools::OutputFile> files = {{outputPath, imported.value().block}};
  if (!previewPath.empty()) {
    tools::Result<tools::Bytes> made = tools::PreviewOfBlock(imported.value().block, previewBand);
    if (!made.ok()) {
      std::cerr << tools::FormatProblem(previewPath, made.problem()) << '\n';
      return ContentError;
    }
    files.push_back({previewPath, std::move(made.value())});
  }
  if (std::optional<tools::FailedOutput> failure = tools::WriteFilesAtomically(files)) {
    std::cerr << tools::FormatProblem(failure->path, failure->problem) << '\n';
    return ContentError;
  }
  std::cout << inputPath << ": " << imported.value().summary << '\n';
  return 0;
}
