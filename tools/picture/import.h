// The logo from any picture: the one function behind bbsad-picture (and
// bbsad --logo). The file's bytes and the options give the picture block, a
// one-line account of what was made of it, or a one-line refusal.
//
// An indexed 640 x 200 PNG that already meets every rule of the show is
// taken bit for bit. Anything else is read (PNG, JPEG, GIF, BMP), fitted to
// 640 x 200 beside the text band, and rendered into the free palette
// entries: as many colours as asked for, or as fit the budget.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "tools/picture/indexed_picture.h"
#include "tools/picture/fit.h"
#include "tools/picture/read/readers.h"
#include "tools/common/problem.h"

namespace tools {

inline constexpr int MostColours = 248;
// The colours a logo keeps when a smaller size is named for it.
inline constexpr int ColoursWorthASize = 128;

// The options as the tool at hand names them, for the notes and refusals
// that name what to give: bbsad-picture's own, or bbsad's and bbsad-brand's
// --logo- ones.
struct PictureOptionNames {
  std::string colours = "--colours";
  std::string size = "--size";
  std::string noScale = "--no-scale";
};

struct PictureOptions {
  FitOptions fit;
  PictureOptionNames names;
  // At most this many colours (1..248); without it 248, and a finished
  // logo may keep all 255 of its own.
  std::optional<int> colours;
  bool dither = false;
  // Room for the picture block in BBSAD.COM; without it only the block's
  // own limit holds (BBSAD.EXE's room).
  std::optional<size_t> dosRoom;
  // The .EXE that a summary names when the .COM's room cost colours: "in
  // BBSAD.EXE it keeps 248 colours".
  std::string exeName = "BBSAD.EXE";
  int largestSide = LargestPictureSide;
};

struct ImportedPicture {
  Bytes block;
  IndexedPicture picture;
  // What was made, for "PATH: " to precede: "1600 x 1200 scaled to 229 x
  // 172 at 205,0, above the text, 248 colours, block 30,118 bytes, 3,091
  // left in BBSAD.COM". When the room cost colours, it names the option
  // that keeps more: "11 colours (248 did not fit; --size 120x90 keeps
  // 128 or more)".
  std::string summary;
};

Result<ImportedPicture> ImportPicture(const Bytes& file, const PictureOptions& options);

// The exact path alone: an indexed 640 x 200 PNG checked against every rule.
Result<IndexedPicture> ImportExactLogo(const Bytes& file);

}  // namespace tools
