/*
 * Draws ANSI art into a window that shows part of a canvas with no bottom edge, together with the
 * in-band codes of bulletin boards where the reading turns them on. AnsiPainter::Run takes the
 * text byte by byte: board codes have first claim, then escapes, line ends and tabs, and what
 * remains is drawn. The handlers advance one shared read position and share the cursor, the pen
 * and the full-row flags, so code that moves the cursor must also settle those flags. Sequences
 * without a use are counted by kind, and SkippedSummary words the counts. Only a control sequence
 * with too many parameters ends the drawing with a Problem.
 */
#include "tools/art/ansi_screen.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tools {
namespace {

constexpr uint8_t Nul = 0x00;
constexpr uint8_t Tab = 0x09;
constexpr uint8_t LineFeed = 0x0A;
constexpr uint8_t CarriageReturn = 0x0D;
constexpr uint8_t Escape = 0x1B;
constexpr uint8_t Bell = 0x07;
constexpr uint8_t Cancel = 0x18;
constexpr uint8_t Substitute = 0x1A;
constexpr uint8_t AvatarClear = 0x0C;    // ^L
constexpr uint8_t AvatarCommand = 0x16;  // ^V
constexpr uint8_t AvatarRepeat = 0x19;   // ^Y
constexpr uint8_t AvatarClearAttribute = 0x03;
constexpr int LargestParameter = 9999;
constexpr uint8_t DefaultForeground = 0x07;
constexpr uint8_t Intensity = 0x08;  // bright foreground, or bright background (bit 7)
constexpr int64_t TabStop = 8;
constexpr size_t LongestKind = 24;  // characters of a skipped sequence named in the summary
constexpr size_t KindsNamed = 8;

// ANSI colour n (black, red, green, yellow, blue, magenta, cyan, white) as a
// text-mode colour (black, blue, green, cyan, red, magenta, brown, grey).
constexpr uint8_t TextColourOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The colours in force. Bright, blink and reverse stay separate flags until Attribute combines
// them, so each can be switched off again. Foreground and background can also carry the intensity
// bit themselves, from SGR 90-97 and 100-107, and switching bright or blink off leaves that bit
// alone.
struct Pen {
  uint8_t foreground = DefaultForeground;  // 0..15
  uint8_t background = 0;                  // 0..15
  bool bright = false;
  bool blink = false;
  bool reverse = false;

  // The pen that draws in `attribute`, as the boards' codes give it.
  static Pen OfAttribute(uint8_t attribute) {
    // Starting from a fresh pen also turns reverse off. 9Eh splits into foreground 6, bright,
    // background 1 and blink, which Attribute joins to 9Eh again.
    Pen pen;
    pen.foreground = attribute & 0x07;
    pen.bright = attribute & Intensity;
    pen.background = (attribute >> 4) & 0x07;
    pen.blink = attribute & 0x80;
    return pen;
  }

  uint8_t Attribute() const {
    uint8_t front = foreground;
    uint8_t back = background;
    if (reverse) {
      std::swap(front, back);
    }
    // Bright stays with the foreground and blink with the background, so
    // 1;7 is dark grey on light grey.
    if (bright) {
      front |= Intensity;
    }
    if (blink) {
      // Blink and a bright background end in the same attribute bit 7, so a finished cell cannot
      // tell which of the two was asked for.
      back |= Intensity;
    }
    return static_cast<uint8_t>(back << 4 | front);
  }
};

// A place in the art, counted from 0. The row has no upper limit, while the painter keeps the
// column within 0..width - 1.
struct Cursor {
  int64_t row = 0;
  int64_t column = 0;
};

// One control sequence: ESC [ parameters intermediates final.
struct Sequence {
  std::vector<int> parameters;  // an empty parameter is -1
  bool plain = true;            // only digits and ';', no private marks or intermediates
  uint8_t final = 0;            // 0: cut short
  std::string text;             // as written, for the summary

  // Absent and empty parameters both give `missing`, but a written 0 stays 0. ESC[;5H holds -1 and
  // 5, so it goes to row 1, column 5.
  int Parameter(size_t index, int missing) const {
    return index < parameters.size() && parameters[index] >= 0 ? parameters[index] : missing;
  }
  // A count: missing or 0 is 1.
  int Count() const { return std::max(1, Parameter(0, 1)); }
};

// Interprets one text in a single Run. It keeps pointers to the text, offsets and watched list and
// a reference to the window, so all of these must outlive it.
class AnsiPainter {
 public:
  // `offsets` and `watched` may be null. Watched offsets must ascend, because Draw walks them
  // once. A width below 1 becomes 1, which keeps width_ - 1 a valid column and the bounds of the
  // clamps in order.
  AnsiPainter(const uint8_t* text, size_t size, const AnsiReading& reading, const uint32_t* offsets,
              ArtWindow& window, const std::vector<size_t>* watched)
      : text_(text),
        size_(size),
        width_(std::max<int64_t>(1, reading.width)),
        deferred_(reading.wrap == Wrap::Deferred),
        codes_(reading.codes),
        offsets_(offsets),
        window_(window),
        watched_(watched) {}

  Result<AnsiDrawing> Run() {
    while (at_ < size_) {
      size_t start = at_;
      uint8_t byte = text_[at_++];
      // Asked before the switch because board codes start with bytes that would otherwise be
      // drawn. On false nothing more was read, and the byte is treated as ordinary text.
      if (BoardCode(byte)) {
        continue;
      }
      std::optional<Problem> problem;
      switch (byte) {
        case Escape: problem = Escaped(start); break;
        case CarriageReturn:
          LineEnd();
          cursor_.column = 0;
          break;
        case LineFeed:
          LineEnd();
          // LF returns to column 0 by itself, so a lone LF ends a line just as CR LF does.
          cursor_.column = 0;
          ++cursor_.row;
          break;
        case Tab:
          Moved();
          // Goes to the next multiple of 8 without drawing: column 0 or 7 to 8, column 8 to 16. At
          // width 80, column 75 would give 80 and stops at 79.
          cursor_.column = std::min(width_ - 1, (cursor_.column / TabStop + 1) * TabStop);
          break;
        case Nul: Draw(BlankCharacter, start); break;
        default: Draw(byte, start); break;
      }
      if (problem) {
        return *problem;
      }
    }
    // If a deferred wrap is still pending, this is the last column of the full row, not the start
    // of the next one.
    drawing_.cursorRow = cursor_.row;
    drawing_.cursorColumn = cursor_.column;
    return drawing_;
  }

 private:
  std::string Place(size_t at) const {
    // With an offset table, the message gives the table's offset for this text byte instead of the
    // text's own.
    return ArtPlace(cursor_.row, cursor_.column, offsets_ ? offsets_[at] : at);
  }

  // `from` is the text offset the character was read at (NotRead: made by
  // a repeat).
  static constexpr size_t NotRead = SIZE_MAX;

  void Draw(uint8_t character, size_t from) {
    // The order matters here: the full row is tallied, then a pending wrap is carried out, and
    // only then is the cursor where this character belongs for the watched place and the cell.
    if (fullRow_) {
      ++drawing_.fullRowsThenCharacter;
      fullRow_ = false;
    }
    if (wrapPending_) {
      wrapPending_ = false;
      cursor_.column = 0;
      ++cursor_.row;
    }
    if (watched_ && from != NotRead) {
      while (nextWatched_ < watched_->size() && (*watched_)[nextWatched_] < from) {
        ++nextWatched_;  // read, but drawn nowhere (inside a sequence)
      }
      if (nextWatched_ < watched_->size() && (*watched_)[nextWatched_] == from) {
        drawing_.watchedPlaces.emplace_back(cursor_.row, cursor_.column);
        ++nextWatched_;
      }
    }
    window_.Put(cursor_.row, cursor_.column, character, pen_.Attribute());
    // The height reaches down to the lowest row drawn on, inside the window or not. Moving the
    // cursor or erasing does not add to it.
    drawing_.rows = std::max(drawing_.rows, cursor_.row + 1);
    last_ = character;
    if (++cursor_.column == width_) {
      fullRow_ = true;
      // After 80 characters at width 80 from row 0, followed by CR LF, the immediate wrap has
      // already gone to row 1 and the LF leads to row 2. The deferred wrap waits on row 0, so the
      // same LF leads to row 1.
      if (deferred_) {
        cursor_.column = width_ - 1;
        wrapPending_ = true;
      } else {
        cursor_.column = 0;
        ++cursor_.row;
      }
    }
  }

  // A CR or LF: the line break that may follow a full row.
  void LineEnd() {
    // CR LF after a full row counts once: the CR counts it and clears the flag, so the LF finds
    // nothing to count.
    if (fullRow_) {
      ++drawing_.fullRowsThenLineEnd;
    }
    fullRow_ = false;
    wrapPending_ = false;
  }

  // The cursor placed otherwise: a pending wrap is forgotten.
  void Moved() {
    // The full row goes into neither tally, since neither a character nor a line end followed it
    // directly.
    fullRow_ = false;
    wrapPending_ = false;
  }

  bool HexDigit(size_t at, uint8_t& value) const {
    // The bound is checked here, so BoardCode can ask for digits past the end of the text. `value`
    // is untouched on false.
    if (at >= size_) {
      return false;
    }
    uint8_t c = text_[at];
    if (c >= '0' && c <= '9') {
      value = static_cast<uint8_t>(c - '0');
    } else if (c >= 'A' && c <= 'F') {
      value = static_cast<uint8_t>(c - 'A' + 10);
    } else if (c >= 'a' && c <= 'f') {
      value = static_cast<uint8_t>(c - 'a' + 10);
    } else {
      return false;
    }
    return true;
  }

  bool Follows(std::string_view what) const {
    // The subtraction cannot wrap around, because at_ never passes size_. The read position stays
    // where it is.
    return size_ - at_ >= what.size() && std::equal(what.begin(), what.end(), text_ + at_);
  }

  // A board's in-band code starting with `byte` (already read): done and
  // true, or false with nothing read.
  bool BoardCode(uint8_t byte) {
    if (codes_.pcboard && byte == '@') {
      uint8_t high = 0;
      uint8_t low = 0;
      if (at_ < size_ && (text_[at_] == 'X' || text_[at_] == 'x') && HexDigit(at_ + 1, high) &&
          HexDigit(at_ + 2, low)) {
        // Past the X and both digits. @X1E sets attribute 1Eh, a bright 6 on background 1; with a
        // digit missing, the '@' is drawn as text.
        at_ += 3;
        pen_ = Pen::OfAttribute(static_cast<uint8_t>(high << 4 | low));
        return true;
      }
      if (Follows("CLS@")) {
        at_ += 4;
        ClearAll();
        return true;
      }
      return false;
    }
    if (codes_.pipe && byte == '|' && size_ - at_ >= 2 && std::isdigit(text_[at_]) && std::isdigit(text_[at_ + 1])) {
      // Two decimal digits, already in text-mode colour order, so TextColourOfAnsi is not applied.
      // |12 gives foreground 4 with bright, |17 gives background 1 without blink, and |24 and up
      // are drawn as text.
      int code = (text_[at_] - '0') * 10 + (text_[at_ + 1] - '0');
      if (code > 23) {
        return false;
      }
      at_ += 2;
      if (code < 16) {
        pen_.foreground = static_cast<uint8_t>(code & 0x07);
        pen_.bright = code & Intensity;
      } else {
        pen_.background = static_cast<uint8_t>(code - 16);
        pen_.blink = false;
      }
      return true;
    }
    if (codes_.avatar) {
      return AvatarCode(byte);
    }
    return false;
  }

  bool AvatarCode(uint8_t byte) {
    size_t start = at_ - 1;
    if (byte == AvatarClear) {
      ClearAll();
      pen_ = Pen::OfAttribute(AvatarClearAttribute);
      return true;
    }
    if (byte == AvatarRepeat) {
      if (size_ - at_ < 2) {
        Skip("AVT ^Y cut short");
        at_ = size_;
        return true;
      }
      uint8_t character = text_[at_];
      int count = text_[at_ + 1];
      at_ += 2;
      for (int i = 0; i < count; ++i) {
        // Each copy passes the offset of ^Y itself, so a watched ^Y gets the place of the first
        // copy. A count of 0 draws nothing.
        Draw(character, start);
      }
      return true;
    }
    if (byte != AvatarCommand) {
      return false;
    }
    if (at_ >= size_) {
      Skip("AVT ^V cut short");
      return true;
    }
    uint8_t command = text_[at_++];
    // Checks that the operands are there before a command reads them. If not, the rest of the text
    // is dropped, so that a half command is not drawn as characters.
    auto operands = [this](size_t count) {
      if (size_ - at_ < count) {
        Skip("AVT ^V cut short");
        at_ = size_;
        return false;
      }
      return true;
    };
    switch (command) {
      case 0x01:
        if (operands(1)) {
          // Bit 7 is masked off, so this command also ends blink; command 02h turns it on.
          pen_ = Pen::OfAttribute(text_[at_++] & 0x7F);
        }
        break;
      case 0x02: pen_.blink = true; break;
      case 0x03:
        Moved();
        cursor_.row = std::max<int64_t>(0, cursor_.row - 1);
        break;
      case 0x04:
        Moved();
        ++cursor_.row;
        break;
      case 0x05:
        Moved();
        cursor_.column = std::max<int64_t>(0, cursor_.column - 1);
        break;
      case 0x06:
        Moved();
        cursor_.column = std::min(width_ - 1, cursor_.column + 1);
        break;
      case 0x07: Erase(cursor_.row, cursor_.column, cursor_.row, width_ - 1); break;
      case 0x08:
        if (operands(2)) {
          Moved();
          // Row and column count from 1, and 0 is taken as 1. A column beyond the width becomes
          // the last one.
          cursor_.row = std::max<int64_t>(1, text_[at_]) - 1;
          cursor_.column = std::clamp<int64_t>(text_[at_ + 1], 1, width_) - 1;
          at_ += 2;
        }
        break;
      default: Skip("AVT ^V " + HexByte(command)); break;
    }
    return true;
  }

  void ClearAll() {
    Moved();
    // The huge last row means the end of the art; Erase cuts it to the window, so the loop stays
    // short.
    Erase(0, 0, INT64_MAX / 2, width_ - 1);
    cursor_ = {};
    // The height starts over, so only what is drawn after the clear counts.
    drawing_.rows = 0;
  }

  void Skip(const std::string& kind) {
    // Long kinds are cut to 24 characters and "...", so sequences that differ only after that
    // share one count.
    ++drawing_.skipped[kind.size() > LongestKind ? kind.substr(0, LongestKind) + "..." : kind];
  }

  // ESC, then '[' and a control sequence, or another escape.
  std::optional<Problem> Escaped(size_t start) {
    if (at_ < size_ && text_[at_] == '[') {
      ++at_;
      return ControlSequence(start);
    }
    if (at_ < size_) {
      if (const char* name = StringName(text_[at_])) {
        SkipString(name);
        return std::nullopt;
      }
    }
    // ESC intermediates (20h..2Fh) final (30h..7Eh); a lone ESC otherwise.
    std::string kind = "ESC";
    // ESC ( B is skipped as the kind "ESC(B". A byte that fits neither range stays unread and goes
    // back to Run as text. A length of 3 below means that nothing followed "ESC".
    while (at_ < size_ && text_[at_] >= 0x20 && text_[at_] <= 0x2F) {
      kind += static_cast<char>(text_[at_++]);
    }
    if (at_ < size_ && text_[at_] >= 0x30 && text_[at_] <= 0x7E) {
      kind += static_cast<char>(text_[at_++]);
    } else {
      kind += kind.size() == 3 ? " alone" : " cut short";
    }
    Skip(kind);
    return std::nullopt;
  }

  // The introducer of a string sequence, ESC and this byte: its name.
  static const char* StringName(uint8_t byte) {
    switch (byte) {
      case ']': return "OSC";
      case 'P': return "DCS";
      case '_': return "APC";
      case '^': return "PM";
      case 'X': return "SOS";
      default: return nullptr;
    }
  }

  // At the byte after ESC: the string up to BEL or ST, or to CAN or SUB
  // that cancel it. One that never ends is the introducer alone (named as
  // other escapes are), so the art after it stays.
  void SkipString(const char* name) {
    // Searches with its own index and moves at_ only when an end is found. An ESC without a
    // backslash after it is part of the string.
    for (size_t at = at_ + 1; at < size_; ++at) {
      uint8_t byte = text_[at];
      if (byte == Bell || byte == Cancel || byte == Substitute) {
        at_ = at + 1;
        Skip(name);
        return;
      }
      if (byte == Escape && at + 1 < size_ && text_[at + 1] == '\\') {
        at_ = at + 2;
        Skip(name);
        return;
      }
    }
    Skip(std::string("ESC") + static_cast<char>(text_[at_++]));
  }

  std::optional<Problem> ControlSequence(size_t start) {
    Sequence sequence;
    sequence.text = "ESC[";
    int parameter = -1;
    while (at_ < size_) {
      uint8_t byte = text_[at_];
      if (byte < 0x20 || byte > 0x7E) {
        break;  // cut short: the byte is read again as text
      }
      ++at_;
      sequence.text += static_cast<char>(byte);
      if (byte >= '0' && byte <= '9') {
        // The -1 of an empty parameter becomes 0 before the first digit. Capping at each digit
        // keeps long numbers from overflowing: 123456 goes 1, 12, 123, 1234, 9999, 9999.
        parameter = std::min(LargestParameter, std::max(parameter, 0) * 10 + (byte - '0'));
      } else if (byte == ';') {
        sequence.parameters.push_back(parameter);
        parameter = -1;
        // The ';' just read opens one more parameter, so a list already at the limit is one too
        // many.
        if (sequence.parameters.size() >= LargestParameterCount) {
          return Problem{Place(start), "an escape sequence with more than " + std::to_string(LargestParameterCount) +
                                           " parameters: no art editor writes one, the file is damaged or "
                                           "is not text art"};
        }
      } else if (byte >= 0x40) {
        // The last parameter is stored even when empty: ESC[m yields a single -1, which
        // SelectGraphics reads as 0, a reset.
        sequence.parameters.push_back(parameter);
        sequence.final = byte;
        break;
      } else {
        sequence.plain = false;  // private marks < = > ?, ':' or an intermediate
      }
    }
    if (sequence.final == 0) {
      Skip(sequence.text + " cut short");
      return std::nullopt;
    }
    if (!sequence.plain) {
      Skip(sequence.text);
      return std::nullopt;
    }
    Perform(sequence);
    return std::nullopt;
  }

  void Perform(const Sequence& sequence) {
    int count = sequence.Count();
    // A colour change between a full row and its next character must leave the wrap pending, and a
    // repeat settles it in Draw. Every other final byte forgets it, even one that is then skipped.
    if (sequence.final != 'm' && sequence.final != 'b') {
      Moved();
    }
    switch (sequence.final) {
      case 'A': cursor_.row = std::max<int64_t>(0, cursor_.row - count); break;
      case 'B': cursor_.row += count; break;
      case 'C': cursor_.column = std::min(width_ - 1, cursor_.column + count); break;
      case 'D': cursor_.column = std::max<int64_t>(0, cursor_.column - count); break;
      case 'E':
        cursor_.row += count;
        cursor_.column = 0;
        break;
      case 'F':
        cursor_.row = std::max<int64_t>(0, cursor_.row - count);
        cursor_.column = 0;
        break;
      case 'G': cursor_.column = std::min<int64_t>(width_, count) - 1; break;
      case 'H':
      case 'f':
        // The row is not held to the screen, since art may be longer than it; only the column is
        // clamped.
        cursor_.row = std::max(1, sequence.Parameter(0, 1)) - 1;
        cursor_.column = std::clamp<int64_t>(sequence.Parameter(1, 1), 1, width_) - 1;
        break;
      case 'J': EraseInArt(sequence); break;
      case 'K': EraseInRow(sequence); break;
      case 'm': SelectGraphics(sequence); break;
      case 's': saved_ = cursor_; break;
      // Without an earlier save this goes to the top left, where saved_ starts.
      case 'u': cursor_ = saved_; break;
      case 'b':
        // Repeats the last character in the present pen, not in the colours it was first drawn
        // with. NotRead keeps the copies out of the watched places.
        if (last_) {
          for (int i = 0; i < count; ++i) {
            Draw(*last_, NotRead);
          }
        } else {
          Skip(sequence.text + " with nothing drawn before");
        }
        break;
      default: Skip(sequence.text); break;
    }
  }

  // Art cells from (fromRow, fromColumn) to (toRow, toColumn), both in,
  // become blanks; only those in the window are written.
  void Erase(int64_t fromRow, int64_t fromColumn, int64_t toRow, int64_t toColumn) {
    // The blank keeps the pen's background, with blink or brightness in bit 7, but takes the
    // foreground of a blank cell.
    uint8_t attribute = static_cast<uint8_t>((pen_.Attribute() & 0xF0) | BlankAttribute);
    int64_t firstRow = std::max(fromRow, window_.firstRow());
    int64_t lastRow = std::min(toRow, window_.firstRow() + ScreenRows - 1);
    int64_t firstColumn = window_.firstColumn();
    int64_t lastColumn = std::min(width_, window_.firstColumn() + ScreenColumns) - 1;
    for (int64_t row = firstRow; row <= lastRow; ++row) {
      // Only the first and last rows are cut at the given columns. Erasing from (0, 0) to (2, 10)
      // blanks rows 0 and 1 in full and columns 0 to 10 of row 2, as far as the window shows them.
      int64_t from = row == fromRow ? std::max(fromColumn, firstColumn) : firstColumn;
      int64_t to = row == toRow ? std::min(toColumn, lastColumn) : lastColumn;
      for (int64_t column = from; column <= to; ++column) {
        window_.Put(row, column, BlankCharacter, attribute);
      }
    }
  }

  void EraseInArt(const Sequence& sequence) {
    constexpr int64_t End = INT64_MAX / 2;
    switch (sequence.Parameter(0, 0)) {
      case 0: Erase(cursor_.row, cursor_.column, End, width_ - 1); break;
      case 1: Erase(0, 0, cursor_.row, cursor_.column); break;
      case 2:
        Erase(0, 0, End, width_ - 1);
        cursor_ = {};
        drawing_.rows = 0;
        break;
      default: Skip(sequence.text); break;
    }
  }

  // Unlike ESC[2J, none of these moves the cursor or changes the art's height.
  void EraseInRow(const Sequence& sequence) {
    switch (sequence.Parameter(0, 0)) {
      case 0: Erase(cursor_.row, cursor_.column, cursor_.row, width_ - 1); break;
      case 1: Erase(cursor_.row, 0, cursor_.row, cursor_.column); break;
      case 2: Erase(cursor_.row, 0, cursor_.row, width_ - 1); break;
      default: Skip(sequence.text); break;
    }
  }

  void SelectGraphics(const Sequence& sequence) {
    // Codes apply from left to right: 0;1;31 resets, sets bright and takes foreground 4, which
    // gives attribute 0Ch.
    for (size_t i = 0; i < sequence.parameters.size(); ++i) {
      int code = sequence.Parameter(i, 0);
      if (code == 0) {
        pen_ = {};
      } else if (code == 1) {
        pen_.bright = true;
      } else if (code == 2 || code == 22) {
        pen_.bright = false;
      } else if (code == 5) {
        pen_.blink = true;
      } else if (code == 25) {
        pen_.blink = false;
      } else if (code == 7) {
        pen_.reverse = true;
      } else if (code == 27) {
        pen_.reverse = false;
      } else if (code >= 30 && code <= 37) {
        pen_.foreground = TextColourOfAnsi[code - 30];
      } else if (code == 39) {
        pen_.foreground = DefaultForeground;
      } else if (code >= 40 && code <= 47) {
        pen_.background = TextColourOfAnsi[code - 40];
      } else if (code == 49) {
        pen_.background = 0;
      } else if (code >= 90 && code <= 97) {
        pen_.foreground = static_cast<uint8_t>(TextColourOfAnsi[code - 90] | Intensity);
      } else if (code >= 100 && code <= 107) {
        pen_.background = static_cast<uint8_t>(TextColourOfAnsi[code - 100] | Intensity);
        // Noted here because bit 7 of the cells could equally be blink. It stays set whether or
        // not anything is drawn in that colour.
        drawing_.brightBackgrounds = true;
      } else {
        // 38 and 48 choose a colour by the parameters after them: 5;n or 2;r;g;b.
        if ((code == 38 || code == 48) && i + 1 < sequence.parameters.size()) {
          int form = sequence.Parameter(i + 1, 0);
          // Steps over the colour's own parameters. Otherwise the 5 and 1 of 38;5;1 would be read
          // as blink and bright. If the list ends early, i passes its size and the loop stops.
          i += form == 5 ? 2 : form == 2 ? 4 : 0;
        }
        Skip("SGR " + std::to_string(code));
      }
    }
  }

  const uint8_t* text_;
  size_t size_;
  int64_t width_;
  bool deferred_;
  BoardCodes codes_;
  const uint32_t* offsets_;
  ArtWindow& window_;
  const std::vector<size_t>* watched_;
  // Index of the first watched offset that Draw has not yet matched or passed.
  size_t nextWatched_ = 0;
  bool fullRow_ = false;      // the last character drawn filled its row
  bool wrapPending_ = false;  // deferred wrap: the next character starts a row
  std::optional<uint8_t> last_;
  // The next unread byte; a handler that reads on leaves it behind what it consumed.
  size_t at_ = 0;
  Cursor cursor_;
  Cursor saved_;
  Pen pen_;
  AnsiDrawing drawing_;
};

}  // namespace

// The window is written as the text is read, so after a Problem it holds what was drawn up to that
// point.
Result<AnsiDrawing> DrawAnsiArt(const uint8_t* text, size_t size, const AnsiReading& reading,
                                const uint32_t* sourceOffsets, ArtWindow& window, const std::vector<size_t>* watched) {
  return AnsiPainter(text, size, reading, sourceOffsets, window, watched).Run();
}

std::string SkippedSummary(const std::map<std::string, int>& skipped) {
  int total = 0;
  for (const auto& [kind, count] : skipped) {
    total += count;
  }
  std::string summary = "skipped " + std::to_string(total) + (total == 1 ? " sequence" : " sequences") +
                        " that an end screen has no use for:";
  size_t named = 0;
  for (const auto& [kind, count] : skipped) {
    // Eight kinds are named, in the map's string order, and a ninth becomes ", ...". The total
    // above still includes those left out.
    if (named++ == KindsNamed) {
      summary += ", ...";
      break;
    }
    // `named` has already been raised, so 1 means the first kind. Two "ESC[?25h" and one "OSC" end
    // the line with "ESC[?25h x2, OSC".
    summary += (named == 1 ? " " : ", ") + kind;
    if (count > 1) {
      summary += " x" + std::to_string(count);
    }
  }
  return summary;
}

}  // namespace tools
