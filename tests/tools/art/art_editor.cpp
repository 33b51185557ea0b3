/*
 * Makes sample drawings and writes them out in several text art file formats, so that an import
 * can be checked against the cells it should give back. A drawing is one flat array of character
 * and attribute pairs, row after row; SampleArt fills it by arithmetic on position and seed, and
 * the writers read it and return a new byte vector. SaveTnd starts from 24-bit cells of its own
 * instead. WithSauce is applied last, to the bytes of a finished file. ScreenOf goes from the
 * drawing straight to the expected screen and shares no encoding step with the writers. No state
 * is kept between calls, so equal arguments give equal bytes.
 */
#include "tests/tools/art/art_editor.h"

#include <algorithm>

#include "host/code_page_437.h"

namespace test {
namespace {

constexpr uint8_t Blank = 0x20;
constexpr uint8_t BlankAttribute = 0x0F;
// ANSI colour numbers of the text colours 0..7.
constexpr int AnsiOfText[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Writes one to three bytes, enough for points up to FFFFh, where the characters of code page 437
// lie. The full block U+2588 becomes E2 96 88: 2 from the top four bits, 16h from the middle six,
// 08h from the low six.
void AppendUtf8(char32_t point, std::string& out) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

// Each sequence begins with 0, so intensity or blink from the colour before can't linger and the
// result doesn't depend on what was in force. Attribute 1Eh (foreground 6, bright, background 1)
// gives ESC[0;1;33;44m, or ESC[0;93;44m with brightCodes.
std::string Sgr(uint8_t attribute, bool brightCodes) {
  int foreground = attribute & 0x07;
  int background = (attribute >> 4) & 0x07;
  bool bright = attribute & 0x08;
  bool blink = attribute & 0x80;
  std::string sgr = "\x1b[0";
  // Here bits 3 and 7 move the colour numbers into the 90 and 100 ranges, so neither 1 nor 5 is
  // written.
  if (brightCodes) {
    sgr += ";" + std::to_string((bright ? 90 : 30) + AnsiOfText[foreground]);
    sgr += ";" + std::to_string((blink ? 100 : 40) + AnsiOfText[background]);
  } else {
    sgr += bright ? ";1" : "";
    sgr += blink ? ";5" : "";
    sgr += ";" + std::to_string(30 + AnsiOfText[foreground]);
    sgr += ";" + std::to_string(40 + AnsiOfText[background]);
  }
  return sgr + "m";
}

std::string Hex2(int value) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  return {Digits[(value >> 4) & 15], Digits[value & 15]};
}

// Takes 0..99 and keeps the leading zero, so a pipe code has two digits: 7 gives "07". The largest
// value passed here is 16 + 7 = 23.
std::string Decimal2(int value) {
  return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

// For attribute 1Eh the results are "@X1E", the bytes 16h 01h 1Eh, and "|14|17". The Avatar and
// pipe forms mask bit 7 away, so a blinking cell comes out steady there, while PCBoard and ANSI
// keep it.
std::string ColourCode(uint8_t attribute, const AnsiSaving& saving) {
  switch (saving.codes) {
    case AnsiSaving::Codes::PcBoard: return "@X" + Hex2(attribute);
    case AnsiSaving::Codes::Avatar: return std::string("\x16\x01") + static_cast<char>(attribute & 0x7F);
    case AnsiSaving::Codes::Pipe: return "|" + Decimal2(attribute & 15) + "|" + Decimal2(16 + ((attribute >> 4) & 7));
    case AnsiSaving::Codes::Ansi: break;
  }
  return Sgr(attribute, saving.brightCodes);
}

// Both bytes must match. A space in another attribute shows its background, so it has to be
// written out and may not be trimmed or skipped.
bool IsBlank(const Drawing& drawing, int row, int column) {
  return drawing.Character(row, column) == Blank && drawing.Attribute(row, column) == BlankAttribute;
}

}  // namespace

Drawing::Drawing(int w, int r) : width(w), rows(r), cells(static_cast<size_t>(2 * w * r)) {
  for (size_t at = 0; at < cells.size(); at += 2) {
    cells[at] = Blank;
    cells[at + 1] = BlankAttribute;
  }
}

// The row and column must lie inside the drawing: a column equal to the width would address the
// first cell of the next row.
void Drawing::Put(int row, int column, uint8_t character, uint8_t attribute) {
  size_t at = static_cast<size_t>(2 * (width * row + column));
  cells[at] = character;
  cells[at + 1] = attribute;
}

uint8_t Drawing::Character(int row, int column) const {
  return cells[static_cast<size_t>(2 * (width * row + column))];
}

uint8_t Drawing::Attribute(int row, int column) const {
  return cells[static_cast<size_t>(2 * (width * row + column) + 1)];
}

Drawing SampleArt(int width, int rows, bool blink, unsigned seed) {
  // No control code the import acts on (00h, 09h, 0Ah, 0Dh, 1Ah, 1Bh).
  static constexpr uint8_t Characters[] = {0xDB, 0xDC, 0xDF, 0xDD, 0xDE, 0xB0, 0xB1, 0xB2, 'A', 'z', '7',
                                           '.',  0xFA, 0xFE, 0x03, 0x10, 0xC4, 0xCD, 0xBA, 0x92, 0xEE, 0x7F};
  Drawing drawing(width, rows);
  for (int row = 0; row < rows; ++row) {
    // Leaves 0 to 10 blanks at the end of a row. With seed 1, row 0 loses one column (1 % 11) and
    // row 3 none (22 % 11 = 0).
    int blanksFrom = width - static_cast<int>((static_cast<unsigned>(row) * 7 + seed) % 11);  // some rows full
    for (int column = 0; column < width; ++column) {
      // One number decides the blank, the colours, the blink and the character. With seed 1, row
      // 0, column 1 has mix 24: attribute 18h (24 % 16 = 8, background 1), or 98h with blink, and
      // character 24 % 22 = 2, which is DFh.
      unsigned mix = static_cast<unsigned>(row * 131 + column * 17) + seed * 7;
      if (column >= blanksFrom || mix % 13 == 0) {
        continue;  // a blank
      }
      // The background takes three bits, so bit 7 stays clear unless blink sets it below.
      uint8_t attribute = static_cast<uint8_t>((mix % 16) | ((mix / 16) % 8) << 4);
      if (blink && mix % 3 == 0) {
        attribute |= 0x80;
      }
      // The table holds no space, so a cell put here can't count as a blank; blanks come from the
      // skipped cells alone.
      drawing.Put(row, column, Characters[mix % sizeof Characters], attribute);
    }
  }
  return drawing;
}

// Goes through each row in steps of a skipped blank run, a repeated run or a single cell, and
// writes a colour code just where the attribute changes.
tools::Bytes SaveAnsi(const Drawing& drawing, const AnsiSaving& saving) {
  std::string text = saving.utf8 && saving.byteOrderMark ? "\xEF\xBB\xBF" : "";
  text += saving.before;
  text += saving.codes == AnsiSaving::Codes::Ansi ? "\x1b[0m" : ColourCode(0x07, saving);
  // The attribute the reader has after the codes written so far. It starts at 07h to agree with
  // the opening reset, so a first cell in 07h needs no code of its own.
  int inForce = 0x07;
  bool avatar = saving.codes == AnsiSaving::Codes::Avatar;
  const std::string lineBreak = saving.crlf ? "\r\n" : "\n";
  for (int row = 0; row < drawing.rows; ++row) {
    int end = drawing.width;
    if (saving.trimRows && !saving.nulBlanks) {
      // For a row of blanks end reaches 0: no cell is written and the line break alone stands for
      // the row.
      while (end > 0 && IsBlank(drawing, row, end - 1)) {
        --end;
      }
    }
    for (int column = 0; column < end;) {
      // Skipped cells are never written, so this relies on the reader's screen starting out as
      // blanks in 0Fh. The colour in force is left as it was.
      if (saving.skipBlanks && !saving.nulBlanks && IsBlank(drawing, row, column)) {
        int run = 1;
        while (column + run < end && IsBlank(drawing, row, column + run)) {
          ++run;
        }
        // ESC[nC stops at the last column: a run to the row's end is written out.
        if (run >= 3 && column + run < drawing.width) {
          if (avatar) {
            // The Avatar move is absolute and counts from 1, where ESC[nC is relative. Five blanks
            // from row 2, column 10 give row byte 3 and column byte 16, against ESC[5C.
            text += std::string("\x16\x08") + static_cast<char>(row + 1) + static_cast<char>(column + run + 1);
          } else {
            text += "\x1b[" + std::to_string(run) + "C";
          }
          column += run;
          continue;
        }
      }
      uint8_t attribute = drawing.Attribute(row, column);
      if (attribute != inForce) {
        text += ColourCode(attribute, saving);
        inForce = attribute;
      }
      uint8_t character = drawing.Character(row, column);
      // Counts the equal cells from this one on, itself included. The count stops at end, so a run
      // never crosses into the next row.
      int same = 1;
      while (column + same < end && drawing.Character(row, column + same) == character &&
             drawing.Attribute(row, column + same) == attribute) {
        ++same;
      }
      // The run code carries the character itself, so nothing is written before it. Its count is a
      // single byte, which limits a run to 255 cells.
      if (avatar && same >= 3) {
        text += std::string("\x19") + static_cast<char>(character) + static_cast<char>(same);
        column += same;
        continue;
      }
      // The colour code for 0Fh has gone out by now if it was needed, so the NUL falls in the
      // blank's own attribute.
      if (saving.nulBlanks && IsBlank(drawing, row, column)) {
        text += '\0';
      } else if (saving.utf8) {
        AppendUtf8(host::Cp437ToUnicode[character], text);
      } else {
        text += static_cast<char>(character);
      }
      // The cell has been written once already, so the repeat count is one less: five equal cells
      // are the cell and ESC[4b.
      if (saving.repeats && same >= 3) {
        text += "\x1b[" + std::to_string(same - 1) + "b";
        column += same;
        continue;
      }
      ++column;
    }
    // A full row has moved the cursor to the next row already.
    bool full = end == drawing.width;
    // No break follows the last row. After a full row a break would move down a second time, so it
    // is written there just on request.
    if (row + 1 < drawing.rows && (!full || saving.breakFullRows)) {
      text += lineBreak;
    }
  }
  text += saving.codes == AnsiSaving::Codes::Ansi ? "\x1b[0m" : ColourCode(0x07, saving);
  text += saving.after;
  return tools::Bytes(text.begin(), text.end());
}

// The cells in memory are already in file order. Nothing in the bytes tells the width, so a reader
// must learn it elsewhere, for instance from the record that WithSauce adds.
tools::Bytes SaveBin(const Drawing& drawing) {
  return drawing.cells;
}

tools::Bytes SaveXBin(const Drawing& drawing, const XBinSaving& saving) {
  // An 11-byte header with 16-bit sizes low byte first: 160 columns are A0h 00h. Bytes 9 and 10,
  // the font height and the flags, are adjusted below.
  tools::Bytes file = {'X', 'B', 'I', 'N', 0x1A, static_cast<uint8_t>(drawing.width),
                       static_cast<uint8_t>(drawing.width >> 8), static_cast<uint8_t>(drawing.rows),
                       static_cast<uint8_t>(drawing.rows >> 8), 16,
                       static_cast<uint8_t>((saving.palette ? 0x01 : 0) | (saving.font ? 0x02 : 0) |
                                            (saving.compress ? 0x04 : 0) | (saving.ice ? 0x08 : 0))};
  file[9] = static_cast<uint8_t>(saving.fontHeight);
  // The flag for 512 glyphs depends on the exact size of the font: at 16 lines a glyph that is
  // 8192 bytes.
  if (!saving.fontBytes.empty() && saving.fontBytes.size() == static_cast<size_t>(512 * saving.fontHeight)) {
    file[10] |= 0x10;
  }
  // The order is fixed: palette, then font, then cells. The flags in byte 10 tell a reader which
  // of the first two are there.
  if (saving.palette && !saving.paletteBytes.empty()) {
    file.insert(file.end(), saving.paletteBytes.begin(), saving.paletteBytes.end());
  } else if (saving.palette) {
    // The three components are equal, so these are sixteen greys from 0 to 60 in steps of 4.
    for (int colour = 0; colour < 16; ++colour) {
      for (int component = 0; component < 3; ++component) file.push_back(static_cast<uint8_t>(colour * 4));
    }
  }
  if (saving.font && !saving.fontBytes.empty()) {
    file.insert(file.end(), saving.fontBytes.begin(), saving.fontBytes.end());
  } else if (saving.font) {
    file.resize(file.size() + static_cast<size_t>(saving.fontHeight) * 256, 0);
  }
  const tools::Bytes& cells = drawing.cells;
  if (!saving.compress) {
    file.insert(file.end(), cells.begin(), cells.end());
    return file;
  }
  // Runs go on across rows, up to 64 cells; the kind of each is chosen by
  // what repeats from its first cell.
  size_t count = cells.size() / 2;
  for (size_t cell = 0; cell < count;) {
    auto character = [&](size_t at) { return cells[2 * at]; };
    auto attribute = [&](size_t at) { return cells[2 * at + 1]; };
    size_t n = 1;
    // A run's kind is settled by its first two cells. The last cell has no neighbour, so both
    // tests fail and it becomes a plain run of one.
    bool sameCharacter = cell + 1 < count && character(cell + 1) == character(cell);
    bool sameAttribute = cell + 1 < count && attribute(cell + 1) == attribute(cell);
    // What repeated at the start must go on repeating. A plain run ends where a character equals
    // the one before it: with differing attributes, A B C C gives a run of A B C, and the next
    // starts at the second C.
    while (cell + n < count && n < 64 &&
           (!sameCharacter || character(cell + n) == character(cell)) &&
           (!sameAttribute || attribute(cell + n) == attribute(cell)) &&
           (sameCharacter || sameAttribute || !(character(cell + n) == character(cell + n - 1)))) {
      ++n;
    }
    uint8_t kind = sameCharacter && sameAttribute ? 0xC0 : sameCharacter ? 0x40 : sameAttribute ? 0x80 : 0x00;
    // The low six bits hold the length less one, so 64 cells fit as 63 below the two kind bits.
    // Five identical cells are C4h, the character, the attribute.
    file.push_back(static_cast<uint8_t>(kind | (n - 1)));
    if (kind == 0xC0) {
      file.push_back(character(cell));
      file.push_back(attribute(cell));
    } else if (kind == 0x40) {
      file.push_back(character(cell));
      for (size_t i = 0; i < n; ++i) file.push_back(attribute(cell + i));
    } else if (kind == 0x80) {
      file.push_back(attribute(cell));
      for (size_t i = 0; i < n; ++i) file.push_back(character(cell + i));
    } else {
      for (size_t i = 0; i < n; ++i) {
        file.push_back(character(cell + i));
        file.push_back(attribute(cell + i));
      }
    }
    cell += n;
  }
  return file;
}

tools::Bytes SampleFont(int height, unsigned seed, int characters) {
  tools::Bytes font(static_cast<size_t>(characters * height));
  for (int glyph = 0; glyph < characters; ++glyph) {
    for (int line = 0; line < height; ++line) {
      font[static_cast<size_t>(glyph * height + line)] =
          static_cast<uint8_t>(glyph * 7 + line * 29 + static_cast<int>(seed) * 13 + (glyph >> 5) * line);
    }
  }
  return font;
}

tools::Bytes SamplePalette(unsigned seed) {
  tools::Bytes palette;
  for (unsigned colour = 0; colour < 16; ++colour) {
    // This component alone keeps the sixteen colours apart: steps of 4 don't repeat within 64,
    // whatever the seed.
    palette.push_back(static_cast<uint8_t>((colour * 4 + seed) % 64));
    palette.push_back(static_cast<uint8_t>((colour * 11 + seed * 3) % 64));
    palette.push_back(static_cast<uint8_t>((63 - colour * 3 + seed * 5) % 64));
  }
  return palette;
}

tools::Bytes SaveAdf(const Drawing& drawing, const tools::Bytes& palette, const tools::Bytes& font,
                     uint8_t others) {
  static constexpr uint8_t TextColourEntries[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  tools::Bytes file = {1};
  tools::Bytes colours(192, others);
  for (int colour = 0; colour < 16; ++colour) {
    // Moves each colour to its place among the 64 entries: colour 6 goes to entry 20, bytes
    // 60..62. The palette must hold 48 bytes.
    for (int k = 0; k < 3; ++k) colours[3 * TextColourEntries[colour] + k] = palette[3 * colour + k];
  }
  file.insert(file.end(), colours.begin(), colours.end());
  file.insert(file.end(), font.begin(), font.end());
  file.insert(file.end(), drawing.cells.begin(), drawing.cells.end());
  return file;
}

tools::Bytes SaveIdf(const Drawing& drawing, const tools::Bytes& font, const tools::Bytes& palette) {
  tools::Bytes file = {0x04, '1', '.', '4'};
  // The corners are inclusive, hence the less one: 80 x 25 ends with 4Fh 00h 18h 00h.
  for (int value : {0, 0, drawing.width - 1, drawing.rows - 1}) {
    file.push_back(static_cast<uint8_t>(value));
    file.push_back(static_cast<uint8_t>(value >> 8));
  }
  const tools::Bytes& cells = drawing.cells;
  size_t count = cells.size() / 2;
  for (size_t cell = 0; cell < count;) {
    size_t n = 1;
    while (cell + n < count && cells[2 * (cell + n)] == cells[2 * cell] &&
           cells[2 * (cell + n) + 1] == cells[2 * cell + 1]) {
      ++n;
    }
    // A cell of 01h 00h would be read as the start of a run, so even a single one is written as a
    // run of one: 01 00 01 00 01 00.
    bool runMark = cells[2 * cell] == 0x01 && cells[2 * cell + 1] == 0x00;
    if (n >= 3 || runMark) {
      file.insert(file.end(), {0x01, 0x00, static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8),
                               cells[2 * cell], cells[2 * cell + 1]});
    } else {
      // Two equal cells are written one at a time; the second is looked at afresh on the next
      // pass.
      n = 1;
      file.push_back(cells[2 * cell]);
      file.push_back(cells[2 * cell + 1]);
    }
    cell += n;
  }
  file.insert(file.end(), font.begin(), font.end());
  file.insert(file.end(), palette.begin(), palette.end());
  return file;
}

tools::Bytes SaveTnd(const std::vector<TrueColourCell>& cells) {
  tools::Bytes file = {0x18, 'T', 'U', 'N', 'D', 'R', 'A', '2', '4'};
  // Four bytes, high byte first, so AAAAAAh is written 00 AA AA AA.
  auto colour = [&file](uint32_t rgb) {
    for (int shift = 24; shift >= 0; shift -= 8) file.push_back(static_cast<uint8_t>(rgb >> shift));
  };
  auto number = [&file](uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) file.push_back(static_cast<uint8_t>(value >> shift));
  };
  // The colours in force for the reader. They start as grey on black, the defaults of a cell, so a
  // first cell in those colours needs no command.
  TrueColourCell pen;
  // A cell never drawn is a space on black.
  auto blank = [&](size_t at) { return cells[at].character == 0x20 && cells[at].background == 0x000000; };
  for (size_t at = 0; at < cells.size();) {
    size_t run = 0;
    while (at + run < cells.size() && blank(at + run)) ++run;
    // A move takes nine bytes and names the cell after the run: cell 165 is row 2, column 5. The
    // pen is untouched, as a move changes no colour.
    if (run >= 8) {
      at += run;
      file.push_back(0x01);
      number(static_cast<uint32_t>(at / 80));
      number(static_cast<uint32_t>(at % 80));
      continue;
    }
    const TrueColourCell& cell = cells[at++];
    bool foreground = cell.foreground != pen.foreground;
    bool background = cell.background != pen.background;
    // These four values are commands in the file. Such a character must follow a colour command,
    // even when its colours are unchanged, or it would be read as a command itself.
    bool command = cell.character == 0x01 || cell.character == 0x02 || cell.character == 0x04 ||
                   cell.character == 0x06;
    if (foreground && background) {
      file.push_back(0x06);
      file.push_back(cell.character);
      colour(cell.foreground);
      colour(cell.background);
    } else if (background) {
      file.push_back(0x04);
      file.push_back(cell.character);
      colour(cell.background);
    } else if (foreground || command) {
      file.push_back(0x02);
      file.push_back(cell.character);
      colour(cell.foreground);
    } else {
      file.push_back(cell.character);
    }
    pen = cell;
  }
  return file;
}

tools::Bytes WithSauce(const tools::Bytes& data, const SauceFields& fields) {
  tools::Bytes file = data;
  file.push_back(0x1A);
  if (!fields.comments.empty()) {
    std::string block = "COMNT";
    for (const std::string& line : fields.comments) {
      // Cuts or pads each comment to exactly 64 characters, because the record gives just their
      // number and a reader steps back by 64 for each.
      block += line.substr(0, 64) + std::string(64 - std::min<size_t>(64, line.size()), ' ');
    }
    file.insert(file.end(), block.begin(), block.end());
  }
  tools::Bytes record(128, ' ');
  const std::string head = "SAUCE00";
  std::copy(head.begin(), head.end(), record.begin());
  const std::string title = "Team piece";
  std::copy(title.begin(), title.end(), record.begin() + 7);
  const std::string date = "20240115";
  std::copy(date.begin(), date.end(), record.begin() + 82);
  // Counts the art alone, without the 1Ah or the comment block. It is stored low byte first: 4000
  // is A0 0F 00 00.
  uint32_t size = fields.fileSizeSet ? static_cast<uint32_t>(data.size()) : 0;
  for (int i = 0; i < 4; ++i) {
    record[static_cast<size_t>(90 + i)] = static_cast<uint8_t>(size >> (8 * i));
  }
  record[94] = fields.dataType;
  record[95] = fields.fileType;
  record[96] = static_cast<uint8_t>(fields.tInfo1);
  record[97] = static_cast<uint8_t>(fields.tInfo1 >> 8);
  record[98] = static_cast<uint8_t>(fields.tInfo2);
  record[99] = static_cast<uint8_t>(fields.tInfo2 >> 8);
  // The record was filled with spaces for its text fields; numeric fields left that way would read
  // as 2020h.
  std::fill(record.begin() + 100, record.begin() + 104, 0);
  record[104] = static_cast<uint8_t>(fields.comments.size());
  record[105] = fields.tFlags;
  std::fill(record.begin() + 106, record.end(), 0);
  file.insert(file.end(), record.begin(), record.end());
  return file;
}

tools::Bytes ScreenOf(const Drawing& drawing, int firstRow, int firstColumn) {
  tools::Bytes screen(4000);
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      int artRow = firstRow + row;
      int artColumn = firstColumn + column;
      // Rows 22..24 stay blank whatever the art holds. A 60-row drawing shown from row 50 fills
      // rows 0..9 and leaves blanks below. The first row and column must not be negative.
      bool art = row < 22 && artRow < drawing.rows && artColumn < drawing.width;
      size_t at = static_cast<size_t>(2 * (80 * row + column));
      screen[at] = art ? drawing.Character(artRow, artColumn) : Blank;
      screen[at + 1] = art ? drawing.Attribute(artRow, artColumn) : BlankAttribute;
    }
  }
  return screen;
}

}  // namespace test
