#include "web/workshop/workshop.h"

#include <CLI/CLI.hpp>

#include <algorithm>

#include "host/command_line.h"
#include "tools/board/board_file.h"
#include "tools/board/com_image.h"
#include "tools/board/options.h"
#include "tools/board/page_image.h"
#include "tools/board/prebuilt_images.h"
#include "tools/board/sources.h"
#include "tools/common/figures.h"
#include "tools/common/file_io.h"

namespace workshop {

Workshop::Workshop() {
  tools::Result<tools::Bytes> file = tools::ReadWholeFile(BuiltInBoardPath);
  if (file.ok()) {
    tools::Result<tools::Board> board = tools::DecodeBoardFile(file.value());
    if (board.ok()) {
      defaults_ = board.value();
    }
  }
  board_ = defaults_;
}

Outcome Workshop::Refuse(const std::string& line) {
  lines_ = {line};
  return Outcome::Refused;
}

// bbsad-brand's content options read as bbsad-brand reads its command line
// (host::ReadArguments), or the line it refuses them with.
std::optional<std::string> Workshop::Read(const std::vector<std::string>& arguments, tools::BoardSources& sources) {
  CLI::App app(BrandName, BrandName);
  app.set_help_flag("-h,--help");
  tools::AddBoardOptions(app, sources);
  std::vector<const char*> argv = {BrandName};
  for (const std::string& argument : arguments) {
    argv.push_back(argument.c_str());
  }
  host::ArgumentsRead read = host::ReadArguments(app, static_cast<int>(argv.size()), argv.data());
  if (read.outcome == host::ArgumentsRead::Outcome::Run) {
    return std::nullopt;
  }
  return host::RefusalLine(BrandName,
                           read.outcome == host::ArgumentsRead::Outcome::Refused ? read.problem
                                                                                  : "the workshop takes no --help",
                           BrandHelpHint);
}

Outcome Workshop::Load(const std::vector<std::string>& arguments) {
  lines_.clear();
  tools::BoardSources sources;
  if (std::optional<std::string> refused = Read(arguments, sources)) {
    lines_ = {*refused};
    return Outcome::BadOptions;
  }
  // As bbsad-brand for all but a .COM: the logo has the block's whole room.
  tools::CompiledBoard compiled = tools::CompileBoard(sources, defaults_);
  if (!compiled.board) {
    return Refuse(compiled.problemLine);
  }
  board_ = std::move(compiled.board);
  arguments_ = arguments;
  lines_ = compiled.accounts;
  lines_.insert(lines_.end(), compiled.notes.begin(), compiled.notes.end());
  return Outcome::Done;
}

Outcome Workshop::Make(const std::string& kind, const std::string& output) {
  lines_.clear();
  made_.clear();
  const tools::Board& board = *board_;
  if (kind == "bbs") {
    made_ = tools::EncodeBoardFile(board);
    lines_ = {output + ": board file of " + tools::Grouped(made_.size()) + " bytes"};
    return Outcome::Done;
  }
  if (kind == "com") {
    // As bbsad-brand -o NAME.COM: the last good files again, the logo fitted
    // to the room BBSAD.COM leaves.
    tools::BoardSources sources;
    if (std::optional<std::string> refused = Read(arguments_, sources)) {
      return Refuse(*refused);
    }
    tools::FitLogoToComRoom(sources, output);
    tools::CompiledBoard compiled = tools::CompileBoard(sources, defaults_);
    if (!compiled.board) {
      return Refuse(compiled.problemLine);
    }
    const tools::Board& comBoard = *compiled.board;
    tools::Result<tools::Bytes> file = tools::ReadWholeFile(ComImagePath);
    if (!file.ok()) {
      return Refuse("bbsad-brand: this workshop was built where g++ -m16 cannot build real-mode code: "
                    "it makes no .COM files");
    }
    tools::Result<tools::ComImage> image = tools::ReadComImage(file.value());
    if (!image.ok()) {
      return Refuse(tools::FormatProblem(tools::ComImageName, image.problem()));
    }
    tools::Result<tools::Bytes> com = tools::PlaceBoardInComImage(image.value(), comBoard);
    if (!com.ok()) {
      return Refuse(tools::FormatProblem(output, com.problem()));
    }
    const tools::ComLayout& layout = image.value().layout;
    size_t content = com.value().size() - layout.ProgramBytes();
    made_ = std::move(com.value());
    lines_ = compiled.accounts;
    lines_.insert(lines_.end(), compiled.notes.begin(), compiled.notes.end());
    lines_.push_back({output + ": " + tools::Grouped(made_.size()) + " bytes; content " + tools::Grouped(content) +
              " of " + tools::Grouped(layout.room) + " bytes of room, " + tools::Grouped(layout.room - content) +
              " left"});
    return Outcome::Done;
  }
  if (kind == "html") {
    tools::Result<tools::Bytes> file = tools::ReadWholeFile(PageImagePath);
    if (!file.ok()) {
      return Refuse("bbsad-brand: this workshop holds no web page image");
    }
    tools::Result<std::string> page =
        tools::PlaceBoardInPageImage(std::string(file.value().begin(), file.value().end()), board);
    if (!page.ok()) {
      return Refuse(tools::FormatProblem(output, page.problem()));
    }
    made_.assign(page.value().begin(), page.value().end());
    lines_ = {output + ": " + tools::Grouped(made_.size()) + " bytes, titled \"" +
              tools::PageTitle(board.textPages) + "\""};
    return Outcome::Done;
  }
  return Refuse("bbsad-brand: " + kind + ": the kind must be bbs, com or html");
}

}  // namespace workshop
