// An .ANS end screen: code page 437 text with ANSI escape sequences, drawn
// on an 80 x 25 screen that starts out blank (spaces, attribute 0Fh).
//
// Understood:
//   CR            column 0
//   LF            next row, column 0
//   ESC[nA/B/C/D  cursor up/down/right/left by n (1), stopping at the edges
//   ESC[r;cH, f   cursor to row r, column c, counted from 1
//   ESC[nJ        erase to the end of the screen (0), from its start (1),
//                 all of it and cursor home (2)
//   ESC[nK        erase to the end of the line (0), from its start (1), all (2)
//   ESC[...m      0 reset (light grey on black), 1 bright foreground,
//                 7 reverse, 30-37 / 40-47 foreground / background, 90-97 /
//                 100-107 their bright forms; ANSI colour order, mapped to the
//                 text mode's. A bright background is attribute bit 7, which
//                 the rules then refuse as blink.
//   ESC[s, ESC[u  save / restore the cursor
// Every other byte is a character; after column 79 the cursor wraps to the
// next row. The text ends at the first 1Ah; a SAUCE record is dropped.
// Erased cells are spaces in the current background with foreground 0Fh,
// like the blanks. Anything else is refused, blink (SGR 5) included, and so
// is a character drawn below row 24.
#include <algorithm>
#include <string>
#include <vector>

#include "tools/end_screen.h"
#include "tools/sauce.h"

namespace tools {
namespace {

inline constexpr uint8_t Escape = 0x1B;
inline constexpr uint8_t CarriageReturn = 0x0D;
inline constexpr uint8_t LineFeed = 0x0A;
inline constexpr int LargestParameter = 9999;
inline constexpr uint8_t DefaultForeground = 0x07;
inline constexpr uint8_t Intensity = 0x08;

// ANSI colour n (black, red, green, yellow, blue, magenta, cyan, white) as a
// text-mode colour (black, blue, green, cyan, red, magenta, brown, grey).
inline constexpr uint8_t TextColourOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct AnsiScreen {
  struct Cursor {
    int row = 0;  // may pass row 24 by line feeds and wrapping
    int column = 0;
  };
  struct Pen {
    uint8_t foreground = DefaultForeground;  // 0..15
    uint8_t background = 0;                  // 0..15
    bool bright = false;
    bool reverse = false;
  };

  Bytes cells;
  Cursor cursor;
  Cursor saved;
  Pen pen;

  AnsiScreen() {
    for (int cell = 0; cell < ScreenColumns * ScreenRows; ++cell) {
      cells.push_back(BlankCharacter);
      cells.push_back(BlankAttribute);
    }
  }

  uint8_t Attribute() const {
    uint8_t foreground = pen.foreground;
    uint8_t background = pen.background;
    if (pen.reverse) {
      std::swap(foreground, background);
    }
    // Bright stays with the foreground, so 1;7 is dark grey on light grey.
    if (pen.bright) {
      foreground |= Intensity;
    }
    return static_cast<uint8_t>(background << 4 | foreground);
  }

  void Put(int row, int column, uint8_t character, uint8_t attribute) {
    size_t at = static_cast<size_t>(2 * (ScreenColumns * row + column));
    cells[at] = character;
    cells[at + 1] = attribute;
  }

  // Cells first..last (inclusive, in screen order) become erased blanks.
  void Erase(int first, int last) {
    uint8_t attribute = static_cast<uint8_t>((Attribute() & 0xF0) | BlankAttribute);
    last = std::min(last, ScreenColumns * ScreenRows - 1);
    for (int cell = first; cell <= last; ++cell) {
      Put(cell / ScreenColumns, cell % ScreenColumns, BlankCharacter, attribute);
    }
  }

  int CursorCell() const { return ScreenColumns * cursor.row + cursor.column; }
};

// One control sequence: ESC [ parameters final.
struct Sequence {
  std::vector<int> parameters;  // an empty parameter is -1
  uint8_t final = 0;
  std::string text;  // as written, for messages

  int Parameter(size_t index, int missing) const {
    return index < parameters.size() && parameters[index] >= 0 ? parameters[index] : missing;
  }
};

class AnsiReader {
 public:
  explicit AnsiReader(const Bytes& text) : text_(text) {}

  Result<Bytes> Run() {
    while (at_ < text_.size()) {
      size_t start = at_;
      uint8_t byte = text_[at_++];
      std::optional<Problem> problem;
      if (byte == Escape) {
        problem = Control(start);
      } else if (byte == CarriageReturn) {
        screen_.cursor.column = 0;
      } else if (byte == LineFeed) {
        screen_.cursor.column = 0;
        ++screen_.cursor.row;
      } else {
        problem = Draw(start, byte);
      }
      if (problem) {
        return *problem;
      }
    }
    return screen_.cells;
  }

 private:
  static Problem At(size_t offset, std::string rule) {
    return Problem{"byte " + std::to_string(offset), std::move(rule)};
  }

  std::optional<Problem> Draw(size_t offset, uint8_t character) {
    AnsiScreen::Cursor& cursor = screen_.cursor;
    if (cursor.row >= ScreenRows) {
      return At(offset, "draws on row " + std::to_string(cursor.row) +
                            ", below the last row 24 of the 80 x 25 screen");
    }
    screen_.Put(cursor.row, cursor.column, character, screen_.Attribute());
    if (++cursor.column == ScreenColumns) {
      cursor.column = 0;
      ++cursor.row;
    }
    return std::nullopt;
  }

  std::optional<Problem> ReadSequence(size_t offset, Sequence& sequence) {
    sequence.text = "ESC";
    if (at_ >= text_.size() || text_[at_] != '[') {
      return At(offset, "escape byte 1Bh is not followed by '['");
    }
    sequence.text += '[';
    ++at_;
    bool onlyNumbers = true;  // parameters of digits and ';', no private marks
    int parameter = -1;
    while (at_ < text_.size()) {
      uint8_t byte = text_[at_++];
      if (byte < 0x20 || byte > 0x7E) {
        return At(offset, "escape sequence " + sequence.text + " is broken off by byte " + HexByte(byte));
      }
      sequence.text += static_cast<char>(byte);
      if (byte >= '0' && byte <= '9') {
        parameter = std::min(LargestParameter, std::max(parameter, 0) * 10 + (byte - '0'));
      } else if (byte == ';') {
        sequence.parameters.push_back(parameter);
        parameter = -1;
      } else if (byte >= 0x40) {
        sequence.parameters.push_back(parameter);
        sequence.final = byte;
        if (!onlyNumbers) {
          return At(offset, "escape sequence " + sequence.text + " is not supported");
        }
        return std::nullopt;
      } else {
        onlyNumbers = false;
      }
    }
    return At(offset, "escape sequence " + sequence.text + " is not finished at the end of the file");
  }

  std::optional<Problem> Control(size_t offset) {
    Sequence sequence;
    if (std::optional<Problem> problem = ReadSequence(offset, sequence)) {
      return problem;
    }
    AnsiScreen::Cursor& cursor = screen_.cursor;
    int count = std::max(1, sequence.Parameter(0, 1));
    switch (sequence.final) {
      case 'A': cursor.row = std::max(0, std::min(cursor.row, ScreenRows - 1) - count); break;
      case 'B': cursor.row = std::min(ScreenRows - 1, cursor.row + count); break;
      case 'C': cursor.column = std::min(ScreenColumns - 1, cursor.column + count); break;
      case 'D': cursor.column = std::max(0, cursor.column - count); break;
      case 'H':
      case 'f':
        cursor.row = std::clamp(sequence.Parameter(0, 1), 1, ScreenRows) - 1;
        cursor.column = std::clamp(sequence.Parameter(1, 1), 1, ScreenColumns) - 1;
        break;
      case 'J': return EraseScreen(offset, sequence);
      case 'K': return EraseLine(offset, sequence);
      case 'm': return SelectGraphics(offset, sequence);
      case 's': screen_.saved = cursor; break;
      case 'u': cursor = screen_.saved; break;
      default: return At(offset, "escape sequence " + sequence.text + " is not supported");
    }
    return std::nullopt;
  }

  std::optional<Problem> EraseScreen(size_t offset, const Sequence& sequence) {
    switch (sequence.Parameter(0, 0)) {
      case 0: screen_.Erase(screen_.CursorCell(), ScreenColumns * ScreenRows - 1); break;
      case 1: screen_.Erase(0, screen_.CursorCell()); break;
      case 2:
        screen_.Erase(0, ScreenColumns * ScreenRows - 1);
        screen_.cursor = {};
        break;
      default: return At(offset, "escape sequence " + sequence.text + " is not supported");
    }
    return std::nullopt;
  }

  std::optional<Problem> EraseLine(size_t offset, const Sequence& sequence) {
    int lineStart = ScreenColumns * screen_.cursor.row;
    switch (sequence.Parameter(0, 0)) {
      case 0: screen_.Erase(screen_.CursorCell(), lineStart + ScreenColumns - 1); break;
      case 1: screen_.Erase(lineStart, screen_.CursorCell()); break;
      case 2: screen_.Erase(lineStart, lineStart + ScreenColumns - 1); break;
      default: return At(offset, "escape sequence " + sequence.text + " is not supported");
    }
    return std::nullopt;
  }

  std::optional<Problem> SelectGraphics(size_t offset, const Sequence& sequence) {
    AnsiScreen::Pen& pen = screen_.pen;
    for (size_t i = 0; i < sequence.parameters.size(); ++i) {
      int code = sequence.Parameter(i, 0);
      if (code == 0) {
        pen = {};
      } else if (code == 1) {
        pen.bright = true;
      } else if (code == 5) {
        return At(offset, "escape sequence " + sequence.text +
                              " asks for blink (SGR 5), which the end screen may not use");
      } else if (code == 7) {
        pen.reverse = true;
      } else if (code >= 30 && code <= 37) {
        pen.foreground = TextColourOfAnsi[code - 30];
      } else if (code >= 40 && code <= 47) {
        pen.background = TextColourOfAnsi[code - 40];
      } else if (code >= 90 && code <= 97) {
        pen.foreground = static_cast<uint8_t>(TextColourOfAnsi[code - 90] | Intensity);
      } else if (code >= 100 && code <= 107) {
        pen.background = static_cast<uint8_t>(TextColourOfAnsi[code - 100] | Intensity);
      } else {
        return At(offset, "escape sequence " + sequence.text + ": SGR " + std::to_string(code) +
                              " is not supported (0, 1, 7, 30-37, 40-47, 90-97, 100-107)");
      }
    }
    return std::nullopt;
  }

  const Bytes& text_;
  size_t at_ = 0;
  AnsiScreen screen_;
};

}  // namespace

Result<Bytes> ImportAnsScreen(const Bytes& file) {
  Result<Bytes> text = StripSauce(file);
  if (!text.ok()) {
    return text;
  }
  Bytes& bytes = text.value();
  bytes.erase(std::find(bytes.begin(), bytes.end(), EndOfFileByte), bytes.end());
  return AnsiReader(bytes).Run();
}

}  // namespace tools
