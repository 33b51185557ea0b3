/*
 * Turns option lists into a compiled board, and that board into a board file, a DOS program, a web
 * page or preview pixels. The constructor supplies a built-in board, which also serves as the
 * defaults for each compile; Load replaces the current board only when everything succeeds. Make
 * and PreviewLogo then work from that state, except that a .COM is compiled afresh from the
 * remembered arguments. Results are left in lines_ and made_, which later calls overwrite, so a
 * caller reads them before the next call.
 */
#include "web/workshop/workshop.h"

#include <algorithm>

#include "tools/board/board_file.h"
#include "tools/board/com_image.h"
#include "tools/board/dos_name.h"
#include "tools/board/exe_image.h"
#include "tools/board/page_image.h"
#include "tools/board/prebuilt_images.h"
#include "tools/board/sources.h"
#include "tools/common/figures.h"
#include "tools/common/file_io.h"
#include "tools/picture/decoder.h"
#include "tools/picture/preview_pixels.h"
#include "web/workshop/brand_arguments.h"

namespace workshop {

// If the built-in board cannot be read or decoded, defaults_ stays as default-constructed. Either
// way board_ holds a value from here on, which Make and PreviewLogo rely on when they dereference
// it unchecked.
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

// Replaces whatever lines were there with the one given, and returns the outcome so that a caller
// can refuse in a single return. made_ is not touched here.
Outcome Workshop::Refuse(const std::string& line) {
  lines_ = {line};
  return Outcome::Refused;
}

// bbsad-brand's content options read as bbsad-brand reads its command line,
// or the line it refuses them with.
std::optional<std::string> Workshop::Read(const std::vector<std::string>& arguments, tools::BoardSources& sources) {
  BrandArguments read = ReadBrandArguments(arguments, sources);
  if (read.outcome == BrandArguments::Outcome::Run) {
    return std::nullopt;
  }
  // A request for help lands here too, as any outcome but Run counts as a refusal. The line reads
  // "bbsad-brand: <problem> (see bbsad-brand --help)".
  return std::string(BrandName) + ": " +
         (read.outcome == BrandArguments::Outcome::Refused ? read.problem : "the workshop takes no --help") +
         " (see " + BrandHelpHint + ")";
}

// Bad options and a failed compile both return before board_ and arguments_ are set, so the
// previous good board stays in use. made_ is left alone.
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
  // board_ and arguments_ change together, because MakeCom compiles from the arguments what the
  // other kinds take from the board.
  board_ = std::move(compiled.board);
  arguments_ = arguments;
  lines_ = compiled.accounts;
  lines_.insert(lines_.end(), compiled.notes.begin(), compiled.notes.end());
  return Outcome::Done;
}

// Kinds are matched exactly, so "COM" is refused where "com" is accepted. made_ is emptied first,
// so a refusal leaves no bytes from an earlier call.
Outcome Workshop::Make(const std::string& kind, const std::string& output) {
  lines_.clear();
  made_.clear();
  if (kind == "bbs") {
    made_ = tools::EncodeBoardFile(*board_);
    lines_ = {output + ": board file of " + tools::Grouped(made_.size()) + " bytes"};
    return Outcome::Done;
  }
  if (kind == "com" || kind == "exe") {
    // As bbsad-brand refuses a DOS program's name, before anything is made.
    if (std::optional<std::string> problem = tools::DosNameProblem(output)) {
      return Refuse(std::string(BrandName) + ": " + output + ": " + *problem);
    }
    return kind == "com" ? MakeCom(output) : MakeExe(output);
  }
  if (kind == "html") {
    return MakePage(output);
  }
  return Refuse(std::string(BrandName) + ": " + kind + ": the kind must be bbs, com, exe or html");
}

Outcome Workshop::MakeCom(const std::string& output) {
  // As bbsad-brand -o NAME.COM: the last good files again, the logo fitted
  // to the room BBSAD.COM leaves.
  tools::BoardSources sources;
  // Before any good Load arguments_ is empty, and the sources then come from an empty option list.
  // Options refused here give Refused, not the BadOptions that Load returns.
  if (std::optional<std::string> refused = Read(arguments_, sources)) {
    return Refuse(*refused);
  }
  // Has to run between Read, which fills the sources, and CompileBoard, which uses them. The
  // result stays local: board_ keeps the logo as Load compiled it.
  FitLogoToComRoom(sources, output);
  tools::CompiledBoard compiled = tools::CompileBoard(sources, defaults_);
  if (!compiled.board) {
    return Refuse(compiled.problemLine);
  }
  tools::Result<tools::ComImage> image = ReadDosImage(ComImagePath, tools::ComImageName, "COM");
  if (!image.ok()) {
    // ReadDosImage has already put a name in front of its rule, so it is shown as it stands; the
    // placing problem below still needs the output name added.
    return Refuse(image.problem().rule);
  }
  tools::Result<tools::Bytes> com = tools::PlaceBoardInComImage(image.value(), *compiled.board);
  if (!com.ok()) {
    return Refuse(tools::FormatProblem(output, com.problem()));
  }
  const tools::ComLayout& layout = image.value().layout;
  // Content is what the finished file holds beyond the program's own bytes: with 50,000 program
  // bytes, a 58,000-byte file has 8,000 of content, and a room of 10,000 leaves 2,000. It is
  // worked out before com's bytes are moved away.
  size_t content = com.value().size() - layout.ProgramBytes();
  made_ = std::move(com.value());
  lines_ = compiled.accounts;
  lines_.insert(lines_.end(), compiled.notes.begin(), compiled.notes.end());
  lines_.push_back(output + ": " + tools::Grouped(made_.size()) + " bytes; content " + tools::Grouped(content) +
                   " of " + tools::Grouped(layout.room) + " bytes of room, " + tools::Grouped(layout.room - content) +
                   " left");
  return Outcome::Done;
}

Outcome Workshop::MakeExe(const std::string& output) {
  // As bbsad-brand -o NAME.EXE: the board as loaded, whose logo has the
  // picture block's whole room, which BBSAD.EXE gives it.
  tools::Result<tools::ComImage> image = ReadDosImage(ExeImagePath, tools::ExeImageName, "EXE");
  if (!image.ok()) {
    return Refuse(image.problem().rule);
  }
  tools::Result<tools::Bytes> exe = tools::PlaceBoardInExeImage(image.value(), *board_);
  if (!exe.ok()) {
    return Refuse(tools::FormatProblem(output, exe.problem()));
  }
  made_ = std::move(exe.value());
  lines_ = {output + ": " + tools::Grouped(made_.size()) + " bytes; picture block " +
            tools::Grouped(board_->pictureBlock.size()) + " of " + tools::Grouped(PictureBlockCapacity) +
            " bytes, in a segment of its own"};
  return Outcome::Done;
}

Outcome Workshop::MakePage(const std::string& output) {
  tools::Result<tools::Bytes> file = tools::ReadWholeFile(PageImagePath);
  if (!file.ok()) {
    return Refuse(std::string(BrandName) + ": this workshop holds no web page image");
  }
  tools::Result<std::string> page =
      tools::PlaceBoardInPageImage(std::string(file.value().begin(), file.value().end()), *board_);
  if (!page.ok()) {
    return Refuse(tools::FormatProblem(output, page.problem()));
  }
  // The page is built as a string and copied into made_ as bytes, so that every kind is handed out
  // the same way.
  made_.assign(page.value().begin(), page.value().end());
  lines_ = {output + ": " + tools::Grouped(made_.size()) + " bytes, titled \"" +
            tools::PageTitle(board_->textPages) + "\""};
  return Outcome::Done;
}

Outcome Workshop::PreviewLogo() {
  lines_.clear();
  made_.clear();
  tools::Result<tools::IndexedPicture> picture = tools::DecodePictureBlock(board_->pictureBlock);
  if (!picture.ok()) {
    return Refuse(tools::FormatProblem("picture block", picture.problem()));
  }
  // At 640 x 200 with three bytes a pixel this comes to 384,000 bytes. Success leaves lines_
  // empty.
  std::vector<uint8_t> rgb = tools::PreviewPixels(picture.value(), false);
  made_.assign(rgb.begin(), rgb.end());
  return Outcome::Done;
}

// A DOS program's prebuilt image from the page's file system, or the line
// that says why there is none (a rule whole, with its own name in front).
tools::Result<tools::ComImage> Workshop::ReadDosImage(const char* path, const char* name, const char* kind) {
  // A file that cannot be read means this kind is not offered at all, while one that reads but
  // does not parse is reported under the image's own name. Both put the full line in the rule, the
  // only part the callers show.
  tools::Result<tools::Bytes> file = tools::ReadWholeFile(path);
  if (!file.ok()) {
    return tools::Problem{"", std::string(BrandName) +
                          ": this workshop was built where g++ -m16 cannot build real-mode code: it makes no ." +
                          kind + " files"};
  }
  tools::Result<tools::ComImage> image = tools::ReadComImage(file.value());
  if (!image.ok()) {
    return tools::Problem{"", tools::FormatProblem(name, image.problem())};
  }
  return image;
}

}  // namespace workshop
