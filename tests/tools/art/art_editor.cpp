#include "tests/tools/art/art_editor.h"

#include <algorithm>

#include "host/code_page_437.h"

namespace test {
namespace {

constexpr uint8_t Blank = 0x20;
constexpr uint8_t BlankAttribute = 0x0F;
// ANSI colour numbers of the text colours 0..7.
constexpr int AnsiOfText[8] = {0, 4, 2, 6, 1, 5, 3, 7};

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

std::string Sgr(uint8_t attribute, bool brightCodes) {
  int foreground = attribute & 0x07;
  int background = (attribute >> 4) & 0x07;
  bool bright = attribute & 0x08;
  bool blink = attribute & 0x80;
  std::string sgr = "\x1b[0";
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

std::string Decimal2(int value) {
  return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

std::string ColourCode(uint8_t attribute, const AnsiSaving& saving) {
  switch (saving.codes) {
    case AnsiSaving::Codes::PcBoard: return "@X" + Hex2(attribute);
    case AnsiSaving::Codes::Avatar: return std::string("\x16\x01") + static_cast<char>(attribute & 0x7F);
    case AnsiSaving::Codes::Pipe: return "|" + Decimal2(attribute & 15) + "|" + Decimal2(16 + ((attribute >> 4) & 7));
    case AnsiSaving::Codes::Ansi: break;
  }
  return Sgr(attribute, saving.brightCodes);
}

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
    int blanksFrom = width - static_cast<int>((static_cast<unsigned>(row) * 7 + seed) % 11);  // some rows full
    for (int column = 0; column < width; ++column) {
      unsigned mix = static_cast<unsigned>(row * 131 + column * 17) + seed * 7;
      if (column >= blanksFrom || mix % 13 == 0) {
        continue;  // a blank
      }
      uint8_t attribute = static_cast<uint8_t>((mix % 16) | ((mix / 16) % 8) << 4);
      if (blink && mix % 3 == 0) {
        attribute |= 0x80;
      }
      drawing.Put(row, column, Characters[mix % sizeof Characters], attribute);
    }
  }
  return drawing;
}

tools::Bytes SaveAnsi(const Drawing& drawing, const AnsiSaving& saving) {
  std::string text = saving.utf8 && saving.byteOrderMark ? "\xEF\xBB\xBF" : "";
  text += saving.before;
  text += saving.codes == AnsiSaving::Codes::Ansi ? "\x1b[0m" : ColourCode(0x07, saving);
  int inForce = 0x07;
  bool avatar = saving.codes == AnsiSaving::Codes::Avatar;
  const std::string lineBreak = saving.crlf ? "\r\n" : "\n";
  for (int row = 0; row < drawing.rows; ++row) {
    int end = drawing.width;
    if (saving.trimRows && !saving.nulBlanks) {
      while (end > 0 && IsBlank(drawing, row, end - 1)) {
        --end;
      }
    }
    for (int column = 0; column < end;) {
      if (saving.skipBlanks && !saving.nulBlanks && IsBlank(drawing, row, column)) {
        int run = 1;
        while (column + run < end && IsBlank(drawing, row, column + run)) {
          ++run;
        }
        // ESC[nC stops at the last column: a run to the row's end is written out.
        if (run >= 3 && column + run < drawing.width) {
          if (avatar) {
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
      int same = 1;
      while (column + same < end && drawing.Character(row, column + same) == character &&
             drawing.Attribute(row, column + same) == attribute) {
        ++same;
      }
      if (avatar && same >= 3) {
        text += std::string("\x19") + static_cast<char>(character) + static_cast<char>(same);
        column += same;
        continue;
      }
      if (saving.nulBlanks && IsBlank(drawing, row, column)) {
        text += '\0';
      } else if (saving.utf8) {
        AppendUtf8(host::Cp437ToUnicode[character], text);
      } else {
        text += static_cast<char>(character);
      }
      if (saving.repeats && same >= 3) {
        text += "\x1b[" + std::to_string(same - 1) + "b";
        column += same;
        continue;
      }
      ++column;
    }
    // A full row has moved the cursor to the next row already.
    bool full = end == drawing.width;
    if (row + 1 < drawing.rows && (!full || saving.breakFullRows)) {
      text += lineBreak;
    }
  }
  text += saving.codes == AnsiSaving::Codes::Ansi ? "\x1b[0m" : ColourCode(0x07, saving);
  text += saving.after;
  return tools::Bytes(text.begin(), text.end());
}

tools::Bytes SaveBin(const Drawing& drawing) {
  return drawing.cells;
}

tools::Bytes SaveXBin(const Drawing& drawing, const XBinSaving& saving) {
  tools::Bytes file = {'X', 'B', 'I', 'N', 0x1A, static_cast<uint8_t>(drawing.width),
                       static_cast<uint8_t>(drawing.width >> 8), static_cast<uint8_t>(drawing.rows),
                       static_cast<uint8_t>(drawing.rows >> 8), 16,
                       static_cast<uint8_t>((saving.palette ? 0x01 : 0) | (saving.font ? 0x02 : 0) |
                                            (saving.compress ? 0x04 : 0) | (saving.ice ? 0x08 : 0))};
  if (saving.palette) {
    for (int colour = 0; colour < 16; ++colour) {
      for (int component = 0; component < 3; ++component) file.push_back(static_cast<uint8_t>(colour * 4));
    }
  }
  if (saving.font) {
    file.resize(file.size() + 16 * 256, 0);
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
    bool sameCharacter = cell + 1 < count && character(cell + 1) == character(cell);
    bool sameAttribute = cell + 1 < count && attribute(cell + 1) == attribute(cell);
    while (cell + n < count && n < 64 &&
           (!sameCharacter || character(cell + n) == character(cell)) &&
           (!sameAttribute || attribute(cell + n) == attribute(cell)) &&
           (sameCharacter || sameAttribute || !(character(cell + n) == character(cell + n - 1)))) {
      ++n;
    }
    uint8_t kind = sameCharacter && sameAttribute ? 0xC0 : sameCharacter ? 0x40 : sameAttribute ? 0x80 : 0x00;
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

tools::Bytes WithSauce(const tools::Bytes& data, const SauceFields& fields) {
  tools::Bytes file = data;
  file.push_back(0x1A);
  if (!fields.comments.empty()) {
    std::string block = "COMNT";
    for (const std::string& line : fields.comments) {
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
      bool art = row < 22 && artRow < drawing.rows && artColumn < drawing.width;
      size_t at = static_cast<size_t>(2 * (80 * row + column));
      screen[at] = art ? drawing.Character(artRow, artColumn) : Blank;
      screen[at + 1] = art ? drawing.Attribute(artRow, artColumn) : BlankAttribute;
    }
  }
  return screen;
}

}  // namespace test
