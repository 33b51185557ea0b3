#include "web/workshop/workshop.h"

#include <CLI/CLI.hpp>

#include <algorithm>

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

Outcome Workshop::Load(const std::vector<std::string>& arguments) {
  lines_.clear();
  tools::BoardSources sources;
  CLI::App app("bbsad-brand", "bbsad-brand");
  tools::AddBoardOptions(app, sources);
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& error) {
    std::string message = error.what();
    std::replace(message.begin(), message.end(), '\n', ' ');
    lines_ = {"bbsad-brand: " + message + " (see bbsad-brand --help)"};
    return Outcome::BadOptions;
  }
  // As bbsad-brand: a logo is fitted to BBSAD.COM's room whatever is made.
  tools::Result<size_t> room = tools::PictureRoomOfComImageFile(ComImagePath);
  if (room.ok()) {
    sources.pictureOptions.dosRoom = room.value();
  }
  tools::CompiledBoard compiled = tools::CompileBoard(sources, defaults_);
  if (!compiled.board) {
    return Refuse(compiled.problemLine);
  }
  board_ = std::move(compiled.board);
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
    tools::Result<tools::Bytes> file = tools::ReadWholeFile(ComImagePath);
    if (!file.ok()) {
      return Refuse("bbsad-brand: this workshop was built where g++ -m16 cannot build real-mode code: "
                    "it makes no .COM files");
    }
    tools::Result<tools::ComImage> image = tools::ReadComImage(file.value());
    if (!image.ok()) {
      return Refuse(tools::FormatProblem(tools::ComImageName, image.problem()));
    }
    tools::Result<tools::Bytes> com = tools::PlaceBoardInComImage(image.value(), board);
    if (!com.ok()) {
      return Refuse(tools::FormatProblem(output, com.problem()));
    }
    const tools::ComLayout& layout = image.value().layout;
    size_t content = com.value().size() - layout.ProgramBytes();
    made_ = std::move(com.value());
    lines_ = {output + ": " + tools::Grouped(made_.size()) + " bytes; content " + tools::Grouped(content) +
              " of " + tools::Grouped(layout.room) + " bytes of room, " + tools::Grouped(layout.room - content) +
              " left"};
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
