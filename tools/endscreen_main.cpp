// bbsad-endscreen IN OUT [--rows N] [--columns N] [--ice] [--wrap W] [--replace]
// [--ice-flag FILE] [--preview FILE.png]: text art -> the show's 4,000-byte end screen.
#include <CLI/CLI.hpp>

#include <iostream>

#include "host/command_line.h"
#include "host/ending_signals.h"
#include "tools/art/end_screen.h"
#include "tools/art/end_screen_preview.h"
#include "tools/common/file_io.h"
#include "tools/common/input_file.h"
#include "tools/board/input_limits.h"
#include "tools/tool_main.h"

namespace {

constexpr const char* Name = "bbsad-endscreen";

const std::string Description =
    "Imports text art as the show's 80 x 25 end screen (" + std::to_string(EndScreenBytes) +
    " bytes: character, attribute\n"
    "per cell). IN is ANSI or ASCII art (.ans, .asc; code page 437, or UTF-8 with a\n"
    "note), a board's own screen (PCBoard @X codes, Avatar/0 .avt, pipe codes |00..|23;\n"
    "known by their codes), art with its own palette and font (XBin .xb, ArtWorx .adf,\n"
    "iCE Draw .idf, TundraDraw .tnd, its 24-bit colours in 16 chosen for it) or cells\n"
    "(.bin),\n"
    "as art editors save them; a SAUCE record says what it is, how wide, and whether it\n"
    "has iCE colours. Rows 0..21 of the screen show the art (from row 0 and column 0\n"
    "unless --rows and --columns say otherwise); rows 22..24 stay blank for the DOS\n"
    "prompt. Without iCE colours attribute bit 7 blinks, with them it gives a bright\n"
    "background. Notes on what was changed or left out go to standard error. "
    "Rows and columns count from 0.";

}  // namespace

// Parses the options, refuses outputs that clash, reads and imports the art, then writes the
// screen with its optional flag byte and preview. All results are held in memory until the single
// write near the end, so a refusal before it leaves every output untouched.
int main(int argc, char** argv) {
  // No signal leaves an output's temporary behind.
  host::RemoveTemporariesOnEndingSignals();
  CLI::App app(Description, Name);
  std::string inputPath;
  std::string outputPath;
  std::string iceFlagPath;
  std::string previewPath;
  // The option callbacks below write into this object by reference during parsing, so it has to
  // outlive the call to ReadToolArguments.
  tools::EndScreenOptions options;
  // CLI11 parses into these plain integers; they reach the options only if the user gave them.
  int64_t firstRow = 0;
  int64_t firstColumn = 0;
  app.add_option("IN", inputPath, "the art: .ans, .asc, .avt, .pcb, .xb, .adf, .idf, .tnd or .bin")->required()->check(host::NonEmptyPath());
  app.add_option("OUT", outputPath, "the " + std::to_string(EndScreenBytes) + "-byte end screen to write")
      ->required()
      ->check(host::NonEmptyPath());
  CLI::Option* rows = app.add_option("--rows", firstRow, "the art row shown on the screen's row 0")
                          ->check(host::WholeNumberFrom(0, tools::LargestFirstRowOrColumn));
  CLI::Option* columns = app.add_option("--columns", firstColumn, "the art column shown in the screen's column 0")
                             ->check(host::WholeNumberFrom(0, tools::LargestFirstRowOrColumn));
  app.add_flag("--ice", options.iceColours, "iCE colours: attribute bit 7 is a bright background, not blink");
  app.add_option_function<std::string>(
         "--wrap", [&options](const std::string& wrap) { options.wrap = tools::WrapOfName(wrap); },
         "after a row's last column: immediate (DOS) or deferred (today's terminals: a full row and CR LF end "
         "once); chosen by the art when not given")
      ->check(CLI::IsMember({"immediate", "deferred"}));
  app.add_flag("--replace", options.replace,
               "UTF-8 art: a character code page 437 lacks takes its nearest form (box lines, blocks, quotes, "
               "dashes), with a note");
  app.add_option("--ice-flag", iceFlagPath, "also write one byte: 01h with iCE colours, 00h without")
      ->check(host::NonEmptyPath());
  app.add_option("--preview", previewPath, "also write the screen as the window shows it (PNG, 720 x 400)")
      ->check(host::NonEmptyPath());
  // A returned value is the exit code and ends the run before any of the art's files is opened.
  if (std::optional<int> exit = tools::ReadToolArguments(app, argc, argv, {.name = Name})) {
    return *exit;
  }
  // An option tests true only if it was on the command line. Without --rows, options.firstRow
  // keeps its own default instead of receiving the 0 above.
  if (*rows) {
    options.firstRow = firstRow;
  }
  if (*columns) {
    options.firstColumn = firstColumn;
  }

  // The optional outputs join the list only when named, since an empty path stands for an option
  // not given.
  std::vector<std::string> outputPaths = {outputPath};
  for (const std::string& also : {iceFlagPath, previewPath}) {
    if (!also.empty()) {
      outputPaths.push_back(also);
    }
  }
  // Has to precede the reading and writing: with IN and OUT the same file, the art would be
  // replaced by its own import.
  if (std::optional<tools::FailedOutput> shared = tools::RefuseSharedFiles({inputPath}, outputPaths)) {
    return tools::RefuseFile(shared->path, shared->problem);
  }
  // The limit bounds how much is read; a regular file above it is refused by its size alone.
  tools::Result<tools::Bytes> input = tools::ReadInputFile(inputPath, tools::EndScreenFileLimit);
  if (!input.ok()) {
    return tools::RefuseFile(inputPath, input.problem());
  }
  // The extension is passed along with the bytes and options; it may name no format, in which case
  // the argument is empty.
  tools::Result<tools::ImportedScreen> screen =
      tools::ImportEndScreen(input.value(), tools::ScreenFormatOfPath(inputPath), options);
  if (!screen.ok()) {
    return tools::RefuseFile(inputPath, screen.problem());
  }
  std::vector<tools::OutputFile> outputs = {{outputPath, screen.value().cells}};
  if (!iceFlagPath.empty()) {
    // The inner braces make a list of one element, so the file holds a single byte.
    outputs.push_back({iceFlagPath, {static_cast<uint8_t>(screen.value().iceColours ? 1 : 0)}});
  }
  if (!previewPath.empty()) {
    // The preview needs more than the cells: iCE colours decide what attribute bit 7 means, and
    // the art may bring its own palette and font.
    tools::Result<tools::Bytes> preview = tools::PreviewEndScreen(screen.value().cells, screen.value().iceColours,
                                                                     screen.value().palette, screen.value().font);
    if (!preview.ok()) {
      // Reported against the preview's path; the end screen has not been written either at this
      // point.
      return tools::RefuseFile(previewPath, preview.problem());
    }
    outputs.push_back({previewPath, preview.value()});
  }
  // One call for the whole set, so that a failed write of the preview or flag also holds back the
  // end screen.
  if (std::optional<tools::FailedOutput> failed = tools::WriteFilesAtomically(outputs)) {
    return tools::RefuseFile(failed->path, failed->problem);
  }
  // Notes appear only after the outputs are in place, and on standard error, each behind the
  // input's path.
  for (const std::string& note : screen.value().notes) {
    std::cerr << inputPath << ": " << note << '\n';
  }
  // The output has no room for a palette or font, so the user is told how to keep them. Either one
  // alone is enough for the note.
  if (!screen.value().palette.empty() || !screen.value().font.empty()) {
    std::cerr << outputPath << ": holds the cells only; its own palette and font go with the art through "
              << "bbsad-brand --end-screen or bbsad --end-screen\n";
  }
  return 0;
}
