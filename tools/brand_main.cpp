// bbsad-brand: a board's own content into a board file, BBSAD.COM or the web
// page, from the prebuilt images, with no compiler.
#include <CLI/CLI.hpp>

#include <cctype>
#include <iostream>

#include "content/block_limits.h"
#include "host/command_line.h"
#include "host/ending_signals.h"
#include "tools/board/board_file.h"
#include "tools/board/options.h"
#include "tools/board/sources.h"
#include "tools/board/com_image.h"
#include "tools/board/dos_name.h"
#include "tools/board/exe_image.h"
#include "tools/picture/encoder.h"
#include "tools/common/figures.h"
#include "tools/common/file_io.h"
#include "tools/board/page_image.h"
#include "tools/board/prebuilt_images.h"
#include "tools/board/program_tables.h"
#include "tools/tool_main.h"

namespace {

using tools::ContentError;
using tools::UsageError;

constexpr const char* Name = "bbsad-brand";
constexpr const char* HelpHint = "bbsad-brand --help";

// Put together before main runs, so BoardOptionsHelp must not depend on namespace-scope objects of
// another source file: their order of initialisation is not fixed.
const std::string Help = R"(bbsad-brand - a board's own intro without a compiler

Puts a board's logo, pages and end screen into the intro: a board file to
carry them as one thing, BBSAD.COM for DOS, or the web page. Every file is
checked by the same code as the tools and bbsad; what is not given is the
built-in content.

Usage:
  bbsad-brand [content] -o OUT

Options:
  -o, --output OUT     What to write, by its extension (any case):
                       OUT.bbs    a board file, for bbsad --board and for
                                  bbsad-brand --board;
                       OUT.exe    the DOS program, its logo's picture block
                                  in a segment of its own (up to 65,535
                                  bytes: the logo's room everywhere);
                       OUT.com    the DOS program in one 64 KiB segment,
                                  its logo fitted to the room it leaves
                                  (both need an 8.3 name);
                       OUT.html   the web page (one file, from file:// or
                                  any web host; its title is the first
                                  line of the pages).
                       OUT appears whole or not at all.
                         bbsad-brand --logo logo.png --pages pages.txt \
                             --end-screen screen.ans -o myboard.bbs
                         bbsad-brand --board myboard.bbs -o MYBOARD.COM
)" + tools::BoardOptionsHelp() +
                         R"(  -h, --help           Show this text.
  --version            Show the version.

Exit status: 0 when OUT is written, 1 when a file is refused or does not fit,
2 for a bad command line.
)";

std::string Lower(std::string text) {
  // The cast is needed because std::tolower is undefined for negative values, which a plain char
  // above 127 can have.
  for (char& letter : text) letter = char(std::tolower(static_cast<unsigned char>(letter)));
  return text;
}

// For refused content and failed writes, exit status 1; errors in the command line return
// UsageError instead.
int Fail(const std::string& line) {
  std::cerr << line << '\n';
  return ContentError;
}

// The prebuilt image `name`, or the line that says it is missing and why.
tools::Result<tools::Bytes> ReadImage(const std::string& name, const std::string& what,
                                      const std::string& howToGet) {
  std::filesystem::path path = tools::PrebuiltImagePath(name);
  std::error_code error;
  // Asked separately from reading, so that a missing image gets the advice on how to get one,
  // while an image that is there but cannot be read gets the reason.
  if (!std::filesystem::exists(path, error)) {
    return tools::Problem{"", "no " + what + " at " + path.string() + ": " + howToGet};
  }
  tools::Result<tools::Bytes> image = tools::ReadWholeFile(path.string());
  if (!image.ok()) {
    // The path goes into the rule itself, because the callers print only the rule.
    return tools::Problem{"", path.string() + ": " + image.problem().rule};
  }
  return image;
}

int WriteOutput(const std::string& path, const tools::Bytes& bytes, const std::string& summary) {
  // The summary is printed only after the write has succeeded, so a line on standard output means
  // that the file is there.
  if (std::optional<tools::Problem> problem = tools::WriteFileAtomically(path, bytes)) {
    return Fail(tools::FormatProblem(path, *problem));
  }
  std::cout << path << ": " << summary << '\n';
  return 0;
}

int WriteCom(const std::string& path, const tools::Board& board) {
  tools::Result<tools::Bytes> file =
      ReadImage(tools::ComImageName, "DOS program image",
                "this bbsad-brand was built where g++ -m16 cannot build real-mode code; build "
                "bbsad where it can (Debian's g++ does) to make .COM files");
  if (!file.ok()) {
    return Fail("bbsad-brand: " + file.problem().rule);
  }
  // From here on a fault is reported under the path of the file that has it: the image's path if
  // it cannot be understood, the output's path if the board does not go into it.
  tools::Result<tools::ComImage> image = tools::ReadComImage(file.value());
  if (!image.ok()) {
    return Fail(tools::FormatProblem(tools::PrebuiltImagePath(tools::ComImageName).string(),
                                     image.problem()));
  }
  tools::Result<tools::Bytes> com = tools::PlaceBoardInComImage(image.value(), board);
  if (!com.ok()) {
    return Fail(tools::FormatProblem(path, com.problem()));
  }
  const tools::ComLayout& layout = image.value().layout;
  // What the finished file has beyond the program is content. With a file of 50,000 bytes, a
  // program of 30,000 and a room of 25,000, the line says 20,000 of 25,000, with 5,000 left.
  size_t content = com.value().size() - layout.ProgramBytes();
  return WriteOutput(path, com.value(),
                     tools::Grouped(com.value().size()) + " bytes; content " +
                         tools::Grouped(content) + " of " + tools::Grouped(layout.room) +
                         " bytes of room, " + tools::Grouped(layout.room - content) + " left");
}

// Works like WriteCom, and the image is read by the same ReadComImage. Only the placing differs,
// and the summary, which measures the picture block against its own capacity and not against a
// shared room.
int WriteExe(const std::string& path, const tools::Board& board) {
  tools::Result<tools::Bytes> file =
      ReadImage(tools::ExeImageName, "DOS program image",
                "this bbsad-brand was built where g++ -m16 cannot build real-mode code; build "
                "bbsad where it can (Debian's g++ does) to make .EXE files");
  if (!file.ok()) {
    return Fail("bbsad-brand: " + file.problem().rule);
  }
  tools::Result<tools::ComImage> image = tools::ReadComImage(file.value());
  if (!image.ok()) {
    return Fail(tools::FormatProblem(tools::PrebuiltImagePath(tools::ExeImageName).string(),
                                     image.problem()));
  }
  tools::Result<tools::Bytes> exe = tools::PlaceBoardInExeImage(image.value(), board);
  if (!exe.ok()) {
    return Fail(tools::FormatProblem(path, exe.problem()));
  }
  return WriteOutput(path, exe.value(),
                     tools::Grouped(exe.value().size()) + " bytes; picture block " +
                         tools::Grouped(board.pictureBlock.size()) + " of " +
                         tools::Grouped(PictureBlockCapacity) + " bytes, in a segment of its own");
}

int WritePage(const std::string& path, const tools::Board& board) {
  tools::Result<tools::Bytes> file =
      ReadImage(tools::PageImageName, "web page image",
                "this bbsad-brand was built without emscripten; build bbsad where emcc is "
                "installed (./scripts/install-deps --test installs Debian's emscripten) to make "
                "pages");
  if (!file.ok()) {
    return Fail("bbsad-brand: " + file.problem().rule);
  }
  // The image is handled as text here, so its bytes are copied into a string and the finished page
  // back into bytes.
  tools::Result<std::string> page = tools::PlaceBoardInPageImage(
      std::string(file.value().begin(), file.value().end()), board);
  if (!page.ok()) {
    // The image's fault, or the page's size.
    bool image = page.problem().rule.rfind("is not a usable page image", 0) == 0;
    // The start of the rule's text decides which path is named. The wording must stay the same as
    // in PlaceBoardInPageImage, or a bad image would be blamed on the output.
    return Fail(tools::FormatProblem(
        image ? tools::PrebuiltImagePath(tools::PageImageName).string() : path, page.problem()));
  }
  return WriteOutput(path, tools::Bytes(page.value().begin(), page.value().end()),
                     tools::Grouped(page.value().size()) + " bytes, titled \"" +
                         tools::PageTitle(board.textPages) + "\"");
}

// Every file the run reads (the content files, the program image), none of
// which the output may be.
std::vector<std::string> InputsOf(const tools::BoardSources& sources, const std::string& extension) {
  // The extension must already be in lower case. A .bbs output needs no image, so only the content
  // files are listed for it.
  std::vector<std::string> inputs;
  for (const std::optional<std::string>& path :
       {sources.board, sources.logo, sources.pages, sources.endScreen}) {
    if (path) inputs.push_back(*path);
  }
  if (extension == ".com") inputs.push_back(tools::PrebuiltImagePath(tools::ComImageName).string());
  if (extension == ".exe") inputs.push_back(tools::PrebuiltImagePath(tools::ExeImageName).string());
  if (extension == ".html" || extension == ".htm") {
    inputs.push_back(tools::PrebuiltImagePath(tools::PageImageName).string());
  }
  return inputs;
}

}  // namespace

// Runs from the cheap checks to the costly work: arguments, extension, shared files, DOS name,
// then compiling the board and writing it. A command line that cannot work ends with status 2, a
// refused file with status 1, and in both cases before the output is touched.
int main(int argc, char** argv) {
  // No signal leaves the output's temporary behind.
  host::RemoveTemporariesOnEndingSignals();
  // The parser keeps references to these two, so they are declared before it and outlive it.
  tools::BoardSources sources;
  std::string output;
  CLI::App app(Name, Name);
  app.set_help_flag("-h,--help");
  app.add_option("-o,--output", output)->required()->check(host::NonEmptyPath());
  tools::AddBoardOptions(app, sources);
  // A value here ends the run at once with that status; without one, the arguments are in sources
  // and output.
  if (std::optional<int> exit = tools::ReadToolArguments(
          app, argc, argv,
          {.name = Name, .help = Help, .version = std::string(Name) + " " + BBSAD_VERSION, .helpHint = HelpHint})) {
    return *exit;
  }

  // Only the last extension counts, in any case: my.board.COM gives .com. A name without one, or a
  // bare ".bbs", which the standard library takes for a name with no extension, is refused below.
  std::string extension = Lower(std::filesystem::path(output).extension().string());
  if (extension != ".bbs" && extension != ".com" && extension != ".exe" && extension != ".html" &&
      extension != ".htm") {
    std::cerr << "bbsad-brand: " << output
              << ": the output must end in .bbs, .com, .exe or .html (see bbsad-brand --help)\n";
    return UsageError;
  }
  // Before anything is read or written.
  if (std::optional<tools::FailedOutput> shared =
          tools::RefuseSharedFiles(InputsOf(sources, extension), {output})) {
    return Fail(tools::FormatProblem(shared->path, shared->problem));
  }
  if (extension == ".com" || extension == ".exe") {
    // Only the file's own name is tested; the folders before it may have long names.
    if (std::optional<std::string> problem =
            tools::DosNameProblem(std::filesystem::path(output).filename().string())) {
      std::cerr << "bbsad-brand: " << output << ": " << *problem << '\n';
      return UsageError;
    }
  }
  // A logo has the block's whole room, which BBSAD.EXE gives it, whatever
  // is written but a .COM, which fits it to its own room.
  if (extension == ".com") {
    // Must come before CompileBoard, which converts the logo with the options held in sources.
    tools::FitLogoToComRoom(sources, output);
  }
  // The tables still hold the built-in content here, so whatever the user leaves out comes from
  // it.
  tools::CompiledBoard compiled = tools::CompileBoard(sources, tools::BoardInProgramTables());
  if (!compiled.board) {
    // The line already names the file at fault, so no program name is put before it.
    return Fail(compiled.problemLine);
  }
  // Accounts go to standard output and notes to standard error. Both are printed before the output
  // is written, so they appear even if that fails.
  for (const std::string& account : compiled.accounts) {
    std::cout << account << '\n';
  }
  for (const std::string& note : compiled.notes) {
    std::cerr << note << '\n';
  }
  // Refers into compiled, which lives until main returns.
  const tools::Board& board = *compiled.board;
  // A board file needs no prebuilt image, so this way works in a build that has none.
  if (extension == ".bbs") {
    tools::Bytes file = tools::EncodeBoardFile(board);
    return WriteOutput(output, file, "board file of " + tools::Grouped(file.size()) + " bytes");
  }
  if (extension == ".com") {
    return WriteCom(output, board);
  }
  if (extension == ".exe") {
    return WriteExe(output, board);
  }
  // Only .html and .htm are left, as the check above let no other extension through.
  return WritePage(output, board);
}
