/*
 * Turns an art file into the cells of an end screen, with notes and perhaps a palette and font.
 * ImportEndScreen sets the SAUCE record apart, settles the format by that record, else by the
 * first bytes, else by the name, and sends the data down one of three paths: DrawAnsi for text,
 * DrawBinArt for plain cells, or a reader of cells with their own looks and then DrawBinArt. All
 * three draw into one ArtWindow, which keeps the part shown. The prompt rows are blanked last,
 * when the iCE setting is final. What stops the import comes back as a Problem; choices made on
 * the way become notes.
 */
#include "tools/art/end_screen.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>

#include "tools/art/adf_screen.h"
#include "tools/art/ansi_screen.h"
#include "tools/art/art_window.h"
#include "tools/art/bin_screen.h"
#include "tools/art/board_codes.h"
#include "tools/art/idf_screen.h"
#include "tools/art/sauce.h"
#include "tools/art/tnd_screen.h"
#include "tools/art/utf8_art.h"
#include "tools/art/xbin_screen.h"

namespace tools {
namespace {

constexpr int64_t DefaultWidth = 80;
constexpr int64_t DefaultBinaryTextWidth = 160;  // BinaryText with FileType 0
constexpr int ShownRows = FirstBlankRow;         // rows 0..21 show art

// The suffix must be in lower case, as only the text's characters are lowered: ".BIN" in a path
// matches ".bin", but a suffix ".BIN" would match nothing. The size test comes first because a
// step back past the start of the text would be undefined.
bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                    [](char lower, char c) { return std::tolower(static_cast<unsigned char>(c)) == lower; });
}

// What the SAUCE record's DataType and FileType say the data is.
struct Kind {
  // The defaults describe 80-column text; the width stays so when the format comes from the first
  // bytes or the name, until a reader gives another.
  ScreenFormat format = ScreenFormat::Ans;
  int64_t width = DefaultWidth;
  std::string name;  // as SAUCE names it, for notes
  // A value here keeps DrawAnsi from searching the text for board codes and from noting which ones
  // it found.
  std::optional<BoardCodes> codes;  // as SAUCE says; none: by the content
};

constexpr size_t LackingNamed = 5;  // UTF-8 characters without a code page 437 form named in a message
constexpr size_t ControlsCheckedFrom = 64;  // bytes: a few symbols in a short text are no sign

Result<Kind> KindOfSauce(const Sauce& sauce, size_t sauceAt) {
  auto refuse = [sauceAt](const std::string& what) {
    return Problem{"byte " + std::to_string(sauceAt),
                   "the SAUCE record says this is " + what +
                       "; an end screen is made from ASCII, ANSi or BinaryText art: save it as .ANS or .BIN"};
  };
  // Indexed by FileType, so the order is fixed; a FileType past the end is reported by its number.
  static constexpr const char* CharacterNames[] = {"ASCII", "ANSi", "ANSiMation", "RIPscript", "PCBoard",
                                                   "Avatar", "HTML", "source code", "TundraDraw"};
  switch (sauce.dataType) {
    case Sauce::Character:
      if (sauce.fileType <= Sauce::AnsiMation) {
        // A TInfo1 of 0 gives no width, hence 80. The board codes are left open, so ANSi art that
        // holds @X or pipe codes is still drawn with them.
        return Kind{ScreenFormat::Ans, sauce.tInfo1 > 0 ? sauce.tInfo1 : DefaultWidth,
                    CharacterNames[sauce.fileType], std::nullopt};
      }
      if (sauce.fileType == Sauce::TundraDraw) {
        return Kind{ScreenFormat::Tnd, TndWidth, CharacterNames[sauce.fileType], std::nullopt};
      }
      if (sauce.fileType == Sauce::PcBoard || sauce.fileType == Sauce::Avatar) {
        BoardCodes codes;
        // Only the family that the record names is switched on: in Avatar art, |07 and |15 stay
        // plain text.
        codes.pcboard = sauce.fileType == Sauce::PcBoard;
        codes.avatar = sauce.fileType == Sauce::Avatar;
        return Kind{ScreenFormat::Ans, sauce.tInfo1 > 0 ? sauce.tInfo1 : DefaultWidth,
                    CharacterNames[sauce.fileType], codes};
      }
      return refuse(sauce.fileType < std::size(CharacterNames)
                        ? std::string(CharacterNames[sauce.fileType]) + " text"
                        : "character data of FileType " + std::to_string(sauce.fileType));
    case Sauce::BinaryText:
      // FileType 40 gives 80 columns, FileType 0 gives 160.
      return Kind{ScreenFormat::Bin, sauce.fileType > 0 ? 2 * sauce.fileType : DefaultBinaryTextWidth,
                  "BinaryText", std::nullopt};
    // ImportEndScreen replaces this width by the one read from the XBin data.
    case Sauce::XBin: return Kind{ScreenFormat::XBin, DefaultWidth, "XBin", std::nullopt};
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

// "U+2603 at row 0, column 4 (byte 12), ..." for the first few.
std::string LackingList(const std::vector<LackingCharacter>& lacking,
                        const std::vector<std::pair<int64_t, int64_t>>& places) {
  std::string list;
  for (size_t i = 0; i < std::min(lacking.size(), LackingNamed); ++i) {
    list += (i == 0 ? "" : ", ") + CodePointName(lacking[i].codePoint) + " at ";
    list += i < places.size() ? ArtPlace(places[i].first, places[i].second, lacking[i].sourceAt)
                              : "byte " + std::to_string(lacking[i].sourceAt);
  }
  return list + (lacking.size() > LackingNamed ? ", ..." : "");
}

// "U+2014 by 2Dh x2, U+2603 by ? (no near form)".
std::string ReplacedList(const std::vector<LackingCharacter>& lacking) {
  // Keyed by code point, so repeats fall together and the list runs in code point order, not in
  // the order of the art.
  std::map<char32_t, std::pair<std::optional<uint8_t>, int>> counts;
  for (const LackingCharacter& character : lacking) {
    auto& [nearest, count] = counts[character.codePoint];
    nearest = character.nearest;
    ++count;
  }
  std::string list;
  size_t named = 0;
  for (const auto& [point, replaced] : counts) {
    // Of six different characters, the sixth finds named at 5, adds the dots and ends the list.
    if (named++ == LackingNamed) {
      list += ", ...";
      break;
    }
    list += (named == 1 ? "" : ", ") + CodePointName(point) + " by " +
            (replaced.first ? HexByte(*replaced.first) : std::string("? (no near form)"));
    if (replaced.second > 1) {
      list += " x" + std::to_string(replaced.second);
    }
  }
  return list;
}

// Where the text ends: at the first end-of-file byte 1Ah, but not at an
// operand of an Avatar command (an attribute 1Ah, say).
size_t TextEnd(const uint8_t* data, size_t end, bool avatar) {
  for (size_t at = 0; at < end; ++at) {
    if (data[at] == EndOfFileByte) {
      return at;
    }
    if (avatar && data[at] == 0x19) {
      // The loop adds one more, so the command takes 3 bytes. Operands cut short by the end carry
      // the offset past it, which ends the loop and returns end.
      at += 2;  // ^Y c n
    } else if (avatar && data[at] == 0x16 && at + 1 < end) {
      // With the loop's own step, ^V^A a takes 3 bytes, ^V^H r c takes 4 and any other command 2,
      // so an attribute, row or column of 1Ah does not end the text.
      at += data[at + 1] == 0x01 ? 2 : data[at + 1] == 0x08 ? 3 : 1;  // ^V^A a, ^V^H r c
    }
  }
  return end;
}

// An XBin's cells and looks.
Result<ArtWithLooks> ReadXBinScreen(const uint8_t* data, size_t size) {
  // A name or a SAUCE record alone may have led here, so the first bytes are still checked.
  if (!IsXBin(data, size)) {
    return Problem{"", "does not begin with XBIN and 1Ah, as an XBin file does; save it again from the art editor"};
  }
  Result<XBinArt> xbin = ReadXBin(data, size);
  if (!xbin.ok()) {
    return xbin.problem();
  }
  ArtWithLooks art;
  art.width = xbin.value().width;
  art.cells = std::move(xbin.value().cells);
  art.iceColours = xbin.value().iceColours;
  art.looks = std::move(xbin.value().looks);
  return art;
}

// The formats known by their first bytes, whatever their names say.
std::optional<std::pair<ScreenFormat, std::string>> FormatOfContent(const uint8_t* data, size_t size) {
  // ArtWorx is missing here on purpose of its own rule: ImportEndScreen picks it by the name
  // alone.
  if (IsXBin(data, size)) return std::pair{ScreenFormat::XBin, std::string("XBin")};
  if (IsIdf(data, size)) return std::pair{ScreenFormat::Idf, std::string("iCE Draw")};
  if (IsTnd(data, size)) return std::pair{ScreenFormat::Tnd, std::string("TundraDraw")};
  return std::nullopt;
}

// Cells of the formats that carry their own looks.
Result<ArtWithLooks> ReadArtWithLooks(ScreenFormat format, const uint8_t* data, size_t size,
                                      const ArtWindow& window) {
  switch (format) {
    case ScreenFormat::XBin: return ReadXBinScreen(data, size);
    case ScreenFormat::Adf: return ReadAdf(data, size);
    case ScreenFormat::Idf: return ReadIdf(data, size);
    // Stands for TundraDraw, as ImportEndScreen sends Ans and Bin elsewhere. This reader alone is
    // told which part of the art is shown.
    default: return ReadTnd(data, size, window.firstRow(), window.firstColumn(), ShownRows);
  }
}

// Draws text art, or refuses it when it proves to be binary. Each step needs the one before: the
// board codes decide where the text ends, that end bounds the UTF-8 conversion, and the converted
// text, if there is one, is what gets checked and drawn.
Result<Drawn> DrawAnsi(const Bytes& file, size_t dataEnd, const Kind& kind, const EndScreenOptions& options,
                       bool ice, ArtWindow& window) {
  BoardCodes codes = kind.codes ? *kind.codes : BoardCodesOfText(file.data(), dataEnd);
  size_t textEnd = TextEnd(file.data(), dataEnd, codes.avatar);
  Drawn drawn;
  std::optional<Utf8Art> utf8 = ConvertUtf8Art(file.data(), textEnd, options.replace);
  const uint8_t* text = utf8 ? utf8->text.data() : file.data();
  size_t size = utf8 ? utf8->text.size() : textEnd;
  // Leads from offsets in the converted text back to the file's, so that messages point into the
  // file the user has.
  const uint32_t* offsets = utf8 ? utf8->sourceOffsets.data() : nullptr;
  if (utf8) {
    drawn.notes.push_back("read as UTF-8 and converted to code page 437");
  }

  AnsiReading reading;
  reading.width = kind.width;
  reading.codes = codes;
  // Codes that SAUCE named need no note; those found by content are a guess the user should hear
  // of.
  if (!kind.codes) {
    for (const std::string& name : BoardCodeNames(reading.codes)) {
      drawn.notes.push_back("read with " + name + ", as its text has them");
    }
  }
  // Cells (.BIN) or other binary data: control codes at every other byte
  // or so, where text art has one now and then (Avatar's codes are its own).
  if (!reading.codes.avatar) {
    size_t controls = static_cast<size_t>(std::count_if(text, text + size, [](uint8_t byte) {
      return byte > 0x00 && byte < 0x20 && byte != 0x09 && byte != 0x0A && byte != 0x0D && byte != 0x1B;
    }));
    // Of 100 bytes, 25 control codes pass and 26 are refused. NUL, TAB, LF, CR and ESC are not
    // counted.
    if (size >= ControlsCheckedFrom && controls > size / 4) {
      return Problem{"", std::to_string(controls) + " of its " + std::to_string(size) +
                             " bytes of text are control codes (01h..1Fh), which text art has one now and then: "
                             "this is cells or binary data, not ANSI or ASCII art; a .BIN end screen must be "
                             "named .bin"};
    }
  }
  std::vector<size_t> watched;
  if (utf8) {
    // Only characters that a message can name are watched, so at most five places come back.
    for (size_t i = 0; i < std::min(utf8->lacking.size(), LackingNamed); ++i) {
      watched.push_back(utf8->lacking[i].textAt);
    }
  }
  reading.wrap = options.wrap.value_or(Wrap::Immediate);
  // A copy from before the first drawing. A second drawing over the first would leave old
  // characters wherever the new one puts nothing.
  ArtWindow blank = window;
  Result<AnsiDrawing> drawing = DrawAnsiArt(text, size, reading, offsets, window, &watched);
  // The wrap is changed only if the user chose none and every full row that was followed by
  // anything met a line end first. Three full rows with CR LF land on rows 0, 2 and 4 with the
  // immediate wrap, and on 0, 1 and 2 with the deferred one. A single full row that runs straight
  // on into a character keeps the immediate wrap.
  if (drawing.ok() && !options.wrap && drawing.value().fullRowsThenLineEnd > 0 &&
      drawing.value().fullRowsThenCharacter == 0) {
    // Taken now, because the second drawing replaces the result it is read from.
    int64_t fullRows = drawing.value().fullRowsThenLineEnd;
    reading.wrap = Wrap::Deferred;
    window = blank;
    drawing = DrawAnsiArt(text, size, reading, offsets, window, &watched);
    drawn.notes.push_back("read with the deferred wrap of today's terminals: " +
                          (fullRows == 1 ? std::string("its row")
                                         : "each of its " + std::to_string(fullRows) + " rows") +
                          " of exactly " + std::to_string(kind.width) +
                          " characters is followed by a line break, which ends it once (--wrap immediate reads "
                          "them as DOS does)");
  }
  if (!drawing.ok()) {
    return drawing.problem();
  }
  if (utf8 && !utf8->lacking.empty()) {
    const std::vector<LackingCharacter>& lacking = utf8->lacking;
    const auto& places = drawing.value().watchedPlaces;
    // The refusal waits until the art is drawn, since only the drawing knows the row and column to
    // report.
    if (!options.replace) {
      std::string place = places.empty() ? "byte " + std::to_string(lacking[0].sourceAt)
                                         : ArtPlace(places[0].first, places[0].second, lacking[0].sourceAt);
      if (lacking.size() == 1) {
        return Problem{place, "the file is UTF-8 and its character " + CodePointName(lacking[0].codePoint) +
                                  " has no code page 437 form; replace it (--replace takes the nearest form), "
                                  "or save the art in code page 437"};
      }
      return Problem{place, "the file is UTF-8 and " + std::to_string(lacking.size()) +
                                " of its characters have no code page 437 form: " + LackingList(lacking, places) +
                                "; replace them (--replace takes the nearest forms), or save the art in code "
                                "page 437"};
    }
    drawn.notes.push_back("replaced " + std::to_string(lacking.size()) +
                          (lacking.size() == 1 ? " character" : " characters") +
                          " that code page 437 lacks by the nearest forms: " + ReplacedList(lacking));
  }
  // What follows the end-of-file mark is not shown, but NUL bytes there
  // still say binary data: a PNG, for one, has its 1Ah in the first 8 bytes.
  auto nul = std::find(file.begin() + static_cast<std::ptrdiff_t>(textEnd),
                       file.begin() + static_cast<std::ptrdiff_t>(dataEnd), 0x00);
  // The range is counted in the file, not in the converted text. Without a 1Ah, textEnd equals
  // dataEnd, the range is empty and nothing is refused; NUL bytes before the mark have been drawn
  // as blanks.
  if (nul != file.begin() + static_cast<std::ptrdiff_t>(dataEnd)) {
    return Problem{"byte " + std::to_string(nul - file.begin()),
                   "byte 00h after the end-of-file byte 1Ah: text art has no NUL bytes, so this is not ANSI "
                   "or ASCII art but binary data; a .BIN end screen must be named .bin"};
  }
  drawn.rows = drawing.value().rows;
  if (!drawing.value().skipped.empty()) {
    drawn.notes.push_back(SkippedSummary(drawing.value().skipped));
  }
  // Without iCE colours bit 7 of the attribute is blink, so these backgrounds would come out dark
  // and blinking.
  if (drawing.value().brightBackgrounds && !ice) {
    drawn.notes.push_back("bright backgrounds (SGR 100..107) blink unless the art has iCE colours (--ice)");
  }
  return drawn;
}

// Used for the iCE note alone, which is written only for the four formats named here.
std::string FormatName(ScreenFormat format) {
  switch (format) {
    case ScreenFormat::XBin: return "XBin";
    case ScreenFormat::Adf: return "ArtWorx";
    case ScreenFormat::Idf: return "iCE Draw";
    case ScreenFormat::Tnd: return "TundraDraw";
    default: return "";
  }
}

bool Visible(uint8_t character, uint8_t attribute, bool ice) {
  bool blank = character == 0x00 || character == BlankCharacter || character == 0xFF;
  // A space with attribute 80h has background 8 with iCE colours and is visible; without them bit
  // 7 is blink, the background is 0 and nothing shows.
  uint8_t background = (attribute >> 4) & (ice ? 0x0F : 0x07);
  return !blank || background != 0;
}

// Rows 22..24 become blanks; whether anything visible was there.
bool ClearPromptRows(Bytes& cells, bool ice) {
  bool visible = false;
  // Two bytes a cell, 80 cells a row: row 22 begins at byte 3520.
  for (size_t at = 2 * ScreenColumns * FirstBlankRow; at < EndScreenBytes; at += 2) {
    // The cell must be judged before the next two lines overwrite it.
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
  if (EndsWithIgnoringCase(path, ".xb")) {
    return ScreenFormat::XBin;
  }
  if (EndsWithIgnoringCase(path, ".adf")) {
    return ScreenFormat::Adf;
  }
  if (EndsWithIgnoringCase(path, ".idf")) {
    return ScreenFormat::Idf;
  }
  if (EndsWithIgnoringCase(path, ".tnd")) {
    return ScreenFormat::Tnd;
  }
  // The four names share one format; which board codes an .avt or .pcb file uses is settled later,
  // by SAUCE or by its content, not by its name.
  if (EndsWithIgnoringCase(path, ".ans") || EndsWithIgnoringCase(path, ".asc") ||
      EndsWithIgnoringCase(path, ".avt") || EndsWithIgnoringCase(path, ".pcb")) {
    return ScreenFormat::Ans;
  }
  return std::nullopt;
}

// Goes from identifying the file to drawing it to checking the view. The order matters: the art's
// height and width are known only after drawing, so a first row or column past its end is refused
// late, when the window is already filled with blanks.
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
  if (sauced.value().note) {
    screen.notes.push_back(*sauced.value().note);
  }
  Kind kind;
  // A record without a data type says nothing about the format, so the first bytes and then the
  // name decide, as if there were no record; its iCE flag is not read either.
  if (sauce && sauce->dataType != Sauce::NoType) {
    Result<Kind> ofSauce = KindOfSauce(*sauce, sauced.value().sauceAt);
    if (!ofSauce.ok()) {
      return ofSauce.problem();
    }
    kind = ofSauce.value();
    // A name without a known format gives no note, as there is nothing to contradict.
    if (named && *named != kind.format) {
      screen.notes.push_back("read as " + kind.name + ", as its SAUCE record says, not as its name says");
    }
    screen.iceColours = sauce->tFlags & Sauce::IceColours;
    if (screen.iceColours) {
      screen.notes.push_back("iCE colours (SAUCE): attribute bit 7 gives a bright background, not blink");
    }
  } else if (auto ofContent = FormatOfContent(file.data(), sauced.value().dataEnd)) {
    kind.format = ofContent->first;
    if (named && *named != kind.format) {
      screen.notes.push_back("read as " + ofContent->second + ", as its first bytes say, not as its name says");
    }
  } else if (named) {
    kind.format = *named;
  } else {
    return Problem{"", "is neither a .bin nor an .ans file and has no SAUCE record that says what it is; "
                       "name it .ans (ANSI or ASCII art) or .bin (cells)"};
  }
  // Art editors that keep their own formats often label them BinaryText
  // in SAUCE: an .ADF by its name, an .IDF by its first bytes.
  if (kind.format == ScreenFormat::Bin && sauce && sauce->dataType == Sauce::BinaryText) {
    std::optional<std::pair<ScreenFormat, std::string>> ofContent =
        FormatOfContent(file.data(), sauced.value().dataEnd);
    // Only iCE Draw is accepted by its first bytes here. Data labelled BinaryText that begins like
    // an XBin or TundraDraw file is still read as cells, unless its name makes it ArtWorx.
    if (ofContent && ofContent->first == ScreenFormat::Idf) {
      kind.format = ScreenFormat::Idf;
    } else if (named == ScreenFormat::Adf) {
      kind.format = ScreenFormat::Adf;
    }
  }
  if (kind.format == ScreenFormat::Bin && !(sauce && sauce->dataType == Sauce::BinaryText)) {
    kind.width = DefaultWidth;
  }
  // The option can only add iCE colours, not take away what SAUCE set. It is applied before
  // drawing because DrawAnsi's note on bright backgrounds depends on it.
  screen.iceColours |= options.iceColours;

  int64_t firstRow = options.firstRow.value_or(0);
  int64_t firstColumn = options.firstColumn.value_or(0);
  // Checked before anything is drawn: DrawBinArt starts at these values and turns them into byte
  // offsets, which a negative one would put outside the data.
  if (firstRow < 0 || firstColumn < 0) {
    return Problem{"", "the first row and column shown count from 0"};
  }
  ArtWindow window(firstRow, firstColumn);
  Drawn drawn;
  if (kind.format == ScreenFormat::Ans) {
    Result<Drawn> ansi = DrawAnsi(file, sauced.value().dataEnd, kind, options, screen.iceColours, window);
    if (!ansi.ok()) {
      return ansi.problem();
    }
    drawn = ansi.value();
    if (sauce && sauce->dataType == Sauce::Character) {
      // The record can only make the art taller: with 20 rows drawn and a TInfo2 of 25, rows
      // 20..24 count as blank rows of the art, and --rows 24 is accepted.
      drawn.rows = std::max<int64_t>(drawn.rows, sauce->tInfo2);
    }
  } else if (kind.format != ScreenFormat::Bin) {
    Result<ArtWithLooks> art = ReadArtWithLooks(kind.format, file.data(), sauced.value().dataEnd, window);
    if (!art.ok()) {
      return art.problem();
    }
    // Must come before DrawBinArt, which cuts the cells into rows by this width, and before the
    // column checks below.
    kind.width = art.value().width;
    // The note is left out when SAUCE or the option has already turned iCE colours on.
    if (art.value().iceColours && !screen.iceColours) {
      screen.iceColours = true;
      screen.notes.push_back("iCE colours (" + FormatName(kind.format) +
                             "): attribute bit 7 gives a bright background, not blink");
    }
    Result<int64_t> rows = DrawBinArt(art.value().cells.data(), art.value().cells.size(), kind.width, window);
    if (!rows.ok()) {
      return rows.problem();
    }
    drawn.rows = rows.value();
    screen.palette = art.value().looks.palette;
    screen.font = art.value().looks.font;
    drawn.notes = art.value().looks.notes;
    if (!screen.palette.empty() || !screen.font.empty()) {
      drawn.notes.push_back("the end screen loads its own " +
                            std::string(!screen.palette.empty() && !screen.font.empty() ? "font and palette"
                                        : !screen.font.empty()                          ? "font"
                                                                                        : "palette") +
                            " before it is shown");
    }
  } else {
    Result<int64_t> rows = DrawBinArt(file.data(), sauced.value().dataEnd, kind.width, window);
    if (!rows.ok()) {
      return rows.problem();
    }
    drawn.rows = rows.value();
  }
  // Notes on the format come first, then those from the drawing.
  screen.notes.insert(screen.notes.end(), drawn.notes.begin(), drawn.notes.end());

  // In art of 30 rows, 29 is the last first row accepted. Row 0 is let through even if nothing was
  // drawn, so art without a visible character gives a blank screen.
  if (firstRow > 0 && firstRow >= drawn.rows) {
    return Problem{"", "--rows " + std::to_string(firstRow) + " is past the art's last row " +
                           std::to_string(drawn.rows - 1) + " (rows count from 0)"};
  }
  if (firstColumn > 0 && firstColumn >= kind.width) {
    return Problem{"", "--columns " + std::to_string(firstColumn) + " is past the art's last column " +
                           std::to_string(kind.width - 1) + " (columns count from 0)"};
  }
  // Art 160 columns wide shown from column 40 is reported as columns 40..119.
  if (kind.width > ScreenColumns) {
    screen.notes.push_back("the art is " + std::to_string(kind.width) + " columns wide: the screen shows columns " +
                           std::to_string(firstColumn) + ".." + std::to_string(firstColumn + ScreenColumns - 1) +
                           " (--columns N chooses the first)");
  }
  screen.cells = window.Cells();
  // Needs the final iCE setting, which decides whether a blank with bit 7 set counts as art that
  // was lost.
  bool promptRowsHeldArt = ClearPromptRows(screen.cells, screen.iceColours);
  // This note already tells of the blank prompt rows, so the shorter one below is left for art
  // that fits the 25 rows and is shown from row 0. There it appears only if something visible was
  // wiped: art of 24 rows whose last two are black spaces gives no note.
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
