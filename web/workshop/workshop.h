// The workshop page's tools: a board from the files a visitor gives, read
// and checked by bbsad-brand's own code with its options, and the DOS
// programs, the board's page and the board file made from it, byte for byte
// as bbsad-brand makes them. The prebuilt images and the built-in board lie
// in the page's own file system (embedded in the page).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/board/board.h"
#include "tools/board/com_image.h"
#include "tools/board/sources.h"

namespace workshop {

inline constexpr const char* ComImagePath = "/images/bbsad-com.image";
inline constexpr const char* ExeImagePath = "/images/bbsad-exe.image";
inline constexpr const char* PageImagePath = "/images/bbsad-page.html";
inline constexpr const char* BuiltInBoardPath = "/images/built-in.bbs";

// How bbsad-brand names itself in a refused command line.
inline constexpr const char* BrandName = "bbsad-brand";
inline constexpr const char* BrandHelpHint = "bbsad-brand --help";

enum class Outcome { Done = 0, Refused = 1, BadOptions = 2 };

class Workshop {
 public:
  Workshop();

  // bbsad-brand's content options (--logo NAME ..., files in the working
  // folder): the board, and the lines bbsad-brand prints on them.
  Outcome Load(const std::vector<std::string>& arguments);
  // "bbs", "com", "exe" or "html", under the name `output` for its lines
  // (a DOS program's checked as a DOS name); "com" compiles the last good
  // load's files again for BBSAD.COM's room, as bbsad-brand -o NAME.COM
  // does (in the working folder, where the page keeps them).
  Outcome Make(const std::string& kind, const std::string& output);

  // The last good board's logo as the show displays it, 640 x 200 RGB,
  // into Made() (the picture tool's preview pixels).
  Outcome PreviewLogo();

  const std::vector<std::string>& Lines() const { return lines_; }
  const tools::Bytes& Made() const { return made_; }

 private:
  Outcome Refuse(const std::string& line);
  Outcome MakeCom(const std::string& output);
  Outcome MakeExe(const std::string& output);
  Outcome MakePage(const std::string& output);
  static tools::Result<tools::ComImage> ReadDosImage(const char* path, const char* name, const char* kind);
  static std::optional<std::string> Read(const std::vector<std::string>& arguments, tools::BoardSources& sources);

  tools::Board defaults_;
  std::optional<tools::Board> board_;
  // The last good load's, for the .COM's own fitting.
  std::vector<std::string> arguments_;
  std::vector<std::string> lines_;
  tools::Bytes made_;
};

}  // namespace workshop
