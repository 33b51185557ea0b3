#include "tools/art/end_screen.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "tools/art/ansi_screen.h"
#include "tools/art/art_window.h"
#include "tools/art/bin_screen.h"
#include "tools/art/sauce.h"
#include "tools/common/utf8_text.h"

namespace tools {
namespace {

constexpr int64_t DefaultWidth = 80;
constexpr int64_t DefaultBinaryTextWidth = 160;  // BinaryText with FileType 0
constexpr int ShownRows = FirstBlankRow;         // rows 0..21 show art

bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                    [](char lower, char c) { return std::tolower(static_cast<unsigned char>(c)) == lower; });
}

std::string CodePointName(char32_t point) {
  char name[12];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(point));
  return name;
}

// What the SAUCE record's DataType and FileType say the data is.
struct Kind {
  ScreenFormat format = ScreenFormat::Ans;
  int64_t width = DefaultWidth;
  std::string name;  // as SAUCE names it, for notes
};

Result<Kind> KindOfSauce(const Sauce& sauce, size_t sauceAt) {
  auto refuse = [sauceAt](const std::string& what) {
    return Problem{"byte " + std::to_string(sauceAt),
                   "the SAUCE record says this is " + what +
                       "; an end screen is made from ASCII, ANSi or BinaryText art: save it as .ANS or .BIN"};
  };
  static constexpr const char* CharacterNames[] = {"ASCII", "ANSi", "ANSiMation", "RIPscript", "PCBoard",
                                                   "Avatar", "HTML", "source code", "TundraDraw"};
  switch (sauce.dataType) {
    case Sauce::Character:
      if (sauce.fileType <= Sauce::AnsiMation) {
        return Kind{ScreenFormat::Ans, sauce.tInfo1 > 0 ? sauce.tInfo1 : DefaultWidth,
                    CharacterNames[sauce.fileType]};
      }
      return refuse(sauce.fileType < std::size(CharacterNames)
                        ? std::string(CharacterNames[sauce.fileType]) + " text"
                        : "character data of FileType " + std::to_string(sauce.fileType));
    case Sauce::BinaryText:
      return Kind{ScreenFormat::Bin, sauce.fileType > 0 ? 2 * sauce.fileType : DefaultBinaryTextWidth,
                  "BinaryText"};
    case Sauce::XBin:
      return refuse("XBin, which carries its own font and palette");
    case Sauce::Bitmap: return refuse("a bitmap picture");
    case Sauce::Vector: return refuse("a vector drawing");
    case Sauce::Audio: return refuse("audio");
    case Sauce::Archive: return refuse("an archive");
    case Sauce::Executable: return refuse("a program");
    default: return refuse("of DataType " + std::to_string(sauce.dataType));
  }
}

// The art as the window shows it, and the art's size.
struct Drawn {
  int64_t rows = 0;
  std::vector<std::string> notes;
};

Result<Drawn> DrawAnsi(const Bytes& file, size_t dataEnd, int64_t width, bool ice, ArtWindow& window) {
  size_t textEnd = static_cast<size_t>(std::find(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(dataEnd),
                                                 EndOfFileByte) - file.begin());
  Drawn drawn;
  Result<AnsiDrawing> drawing = AnsiDrawing{};
  if (std::optional<Utf8Conversion> utf8 = ConvertUtf8ToCp437(file.data(), textEnd)) {
    drawing = DrawAnsiArt(utf8->text.data(), utf8->text.size(), width, utf8->sourceOffsets.data(), window);
    if (drawing.ok() && utf8->unmapped) {
      return Problem{ArtPlace(drawing.value().cursorRow, drawing.value().cursorColumn, utf8->unmappedAt),
                     "the file is UTF-8 and its character " + CodePointName(*utf8->unmapped) +
                         " has no code page 437 form; replace it, or save the art in code page 437"};
    }
    drawn.notes.push_back("read as UTF-8 and converted to code page 437");
  } else {
    drawing = DrawAnsiArt(file.data(), textEnd, width, nullptr, window);
  }
  if (!drawing.ok()) {
    return drawing.problem();
  }
  // What follows the end-of-file mark is not shown, but NUL bytes there
  // still say binary data: a PNG, for one, has its 1Ah in the first 8 bytes.
  auto nul = std::find(file.begin() + static_cast<std::ptrdiff_t>(textEnd),
                       file.begin() + static_cast<std::ptrdiff_t>(dataEnd), 0x00);
  if (nul != file.begin() + static_cast<std::ptrdiff_t>(dataEnd)) {
    return Problem{"byte " + std::to_string(nul - file.begin()),
                   "byte 00h after the end-of-file byte 1Ah: text art has no NUL bytes, so this is not ANSI "
                   "or ASCII art but binary data; a .BIN end screen must be named .bin"};
  }
  drawn.rows = drawing.value().rows;
  if (!drawing.value().skipped.empty()) {
    drawn.notes.push_back(SkippedSummary(drawing.value().skipped));
  }
  if (drawing.value().brightBackgrounds && !ice) {
    drawn.notes.push_back("bright backgrounds (SGR 100..107) blink unless the art has iCE colours (--ice)");
  }
  return drawn;
}

bool Visible(uint8_t character, uint8_t attribute, bool ice) {
  bool blank = character == 0x00 || character == BlankCharacter || character == 0xFF;
  uint8_t background = (attribute >> 4) & (ice ? 0x0F : 0x07);
  return !blank || background != 0;
}

// Rows 22..24 become blanks; whether anything visible was there.
bool ClearPromptRows(Bytes& cells, bool ice) {
  bool visible = false;
  for (size_t at = 2 * ScreenColumns * FirstBlankRow; at < EndScreenBytes; at += 2) {
    visible |= Visible(cells[at], cells[at + 1], ice);
    cells[at] = BlankCharacter;
    cells[at + 1] = BlankAttribute;
  }
  return visible;
}

}  // namespace

std::string ArtPlace(int64_t row, int64_t column, size_t byteOffset) {
  return "row " + std::to_string(row) + ", column " + std::to_string(column) + " (byte " +
         std::to_string(byteOffset) + ")";
}

std::optional<ScreenFormat> ScreenFormatOfPath(std::string_view path) {
  if (EndsWithIgnoringCase(path, ".bin")) {
    return ScreenFormat::Bin;
  }
  if (EndsWithIgnoringCase(path, ".ans") || EndsWithIgnoringCase(path, ".asc")) {
    return ScreenFormat::Ans;
  }
  return std::nullopt;
}

Result<ImportedScreen> ImportEndScreen(const Bytes& file, std::optional<ScreenFormat> named,
                                       const EndScreenOptions& options) {
  if (file.empty()) {
    return Problem{"", "is empty: there is no art in it; give an .ANS or .BIN end screen"};
  }
  if (file.size() > LargestArtFile) {
    return Problem{"", "is " + std::to_string(file.size()) + " bytes, more than the " +
                           std::to_string(LargestArtFile) +
                           " an end-screen file may have; this is not a piece of text art"};
  }
  Result<SaucedFile> sauced = ReadSauce(file);
  if (!sauced.ok()) {
    return sauced.problem();
  }
  const std::optional<Sauce>& sauce = sauced.value().sauce;
  ImportedScreen screen;
  Kind kind;
  if (sauce && sauce->dataType != Sauce::NoType) {
    Result<Kind> ofSauce = KindOfSauce(*sauce, sauced.value().sauceAt);
    if (!ofSauce.ok()) {
      return ofSauce.problem();
    }
    kind = ofSauce.value();
    if (named && *named != kind.format) {
      screen.notes.push_back("read as " + kind.name + ", as its SAUCE record says, not as its name says");
    }
    screen.iceColours = sauce->tFlags & Sauce::IceColours;
    if (screen.iceColours) {
      screen.notes.push_back("iCE colours (SAUCE): attribute bit 7 gives a bright background, not blink");
    }
  } else if (named) {
    kind.format = *named;
  } else {
    return Problem{"", "is neither a .bin nor an .ans file and has no SAUCE record that says what it is; "
                       "name it .ans (ANSI or ASCII art) or .bin (cells)"};
  }
  if (kind.format == ScreenFormat::Bin && !(sauce && sauce->dataType == Sauce::BinaryText)) {
    kind.width = DefaultWidth;
  }
  screen.iceColours |= options.iceColours;

  int64_t firstRow = options.firstRow.value_or(0);
  int64_t firstColumn = options.firstColumn.value_or(0);
  if (firstRow < 0 || firstColumn < 0) {
    return Problem{"", "the first row and column shown count from 0"};
  }
  ArtWindow window(firstRow, firstColumn);
  Drawn drawn;
  if (kind.format == ScreenFormat::Ans) {
    Result<Drawn> ansi = DrawAnsi(file, sauced.value().dataEnd, kind.width, screen.iceColours, window);
    if (!ansi.ok()) {
      return ansi.problem();
    }
    drawn = ansi.value();
    if (sauce && sauce->dataType == Sauce::Character) {
      drawn.rows = std::max<int64_t>(drawn.rows, sauce->tInfo2);
    }
  } else {
    Result<int64_t> rows = DrawBinArt(file.data(), sauced.value().dataEnd, kind.width, window);
    if (!rows.ok()) {
      return rows.problem();
    }
    drawn.rows = rows.value();
  }
  screen.notes.insert(screen.notes.end(), drawn.notes.begin(), drawn.notes.end());

  if (firstRow > 0 && firstRow >= drawn.rows) {
    return Problem{"", "--rows " + std::to_string(firstRow) + " is past the art's last row " +
                           std::to_string(drawn.rows - 1) + " (rows count from 0)"};
  }
  if (firstColumn > 0 && firstColumn >= kind.width) {
    return Problem{"", "--columns " + std::to_string(firstColumn) + " is past the art's last column " +
                           std::to_string(kind.width - 1) + " (columns count from 0)"};
  }
  if (kind.width > ScreenColumns) {
    screen.notes.push_back("the art is " + std::to_string(kind.width) + " columns wide: the screen shows columns " +
                           std::to_string(firstColumn) + ".." + std::to_string(firstColumn + ScreenColumns - 1) +
                           " (--columns N chooses the first)");
  }
  screen.cells = window.Cells();
  bool promptRowsHeldArt = ClearPromptRows(screen.cells, screen.iceColours);
  if (drawn.rows > ScreenRows || firstRow > 0) {
    screen.notes.push_back("the art has " + std::to_string(drawn.rows) + " rows: the screen shows rows " +
                           std::to_string(firstRow) + ".." + std::to_string(firstRow + ShownRows - 1) +
                           " (--rows N chooses the first) and keeps rows 22..24 blank for the DOS prompt");
  } else if (promptRowsHeldArt) {
    screen.notes.push_back("rows 22..24 are kept blank for the DOS prompt: the art there is not shown");
  }
  return screen;
}

}  // namespace tools
