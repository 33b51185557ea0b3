#include "app/terminal/terminal_screen.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "app/text/text_font.h"

namespace app {
namespace {

// VGA colour bits (blue 1, green 2, red 4) to ANSI colour numbers
// (red 1, green 2, blue 4).
constexpr std::array<int, 8> AnsiColour = {0, 4, 2, 6, 1, 5, 3, 7};

// Code points that would act as terminal controls are drawn as spaces.
constexpr char32_t Printable(char32_t codePoint) {
  return codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0) ? U' ' : codePoint;
}

void WriteAll(int descriptor, const std::string& bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t count = write(descriptor, bytes.data() + written, bytes.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;
    written += size_t(count);
  }
}

}  // namespace

void AppendUtf8(char32_t codePoint, std::string& out) {
  if (codePoint < 0x80) {
    out += char(codePoint);
  } else if (codePoint < 0x800) {
    out += char(0xC0 | (codePoint >> 6));
    out += char(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += char(0xE0 | (codePoint >> 12));
    out += char(0x80 | ((codePoint >> 6) & 0x3F));
    out += char(0x80 | (codePoint & 0x3F));
  } else {
    out += char(0xF0 | (codePoint >> 18));
    out += char(0x80 | ((codePoint >> 12) & 0x3F));
    out += char(0x80 | ((codePoint >> 6) & 0x3F));
    out += char(0x80 | (codePoint & 0x3F));
  }
}

std::string SgrForAttribute(uint8_t attribute, bool blink) {
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  const bool bitSeven = attribute & 0x80;
  std::string sgr = "0;";
  sgr += std::to_string((foreground & 0x08 ? 90 : 30) + AnsiColour[foreground & 0x07]);
  sgr += ';';
  sgr += std::to_string((bitSeven && !blink ? 100 : 40) + AnsiColour[background]);
  if (bitSeven && blink) sgr += ";5";
  return sgr;
}

std::string FormatTerminalScreen(std::span<const uint8_t> cells, int rows, int moveUp, bool blink) {
  std::string out;
  if (moveUp > 0) out += "\x1b[" + std::to_string(moveUp) + "A";
  const int shownRows = std::min<int>(rows, int(cells.size() / (pc::TextColumns * 2)));
  for (int row = 0; row < shownRows; ++row) {
    int attributeInForce = -1;
    for (int column = 0; column < pc::TextColumns; ++column) {
      const size_t cell = size_t(row * pc::TextColumns + column) * 2;
      const uint8_t attribute = cells[cell + 1];
      if (attribute != attributeInForce) {
        out += "\x1b[" + SgrForAttribute(attribute, blink) + "m";
        attributeInForce = attribute;
      }
      AppendUtf8(Printable(Cp437ToUnicode[cells[cell]]), out);
    }
    out += "\x1b[0m\r\n";
  }
  return out;
}

void ShowEndScreenInTerminal(const pc::Frame& screen, uint64_t lineFeeds) {
  if (!isatty(STDIN_FILENO) && !isatty(STDERR_FILENO)) return;
  const int terminal = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (terminal < 0) return;
  // tcgetsid succeeds only on the caller's controlling terminal.
  const bool outputIsTerminal = isatty(STDOUT_FILENO) && tcgetsid(STDOUT_FILENO) != -1;
  const int moveUp = outputIsTerminal ? int(std::min<uint64_t>(lineFeeds, TerminalScreenRows)) : 0;
  WriteAll(terminal, FormatTerminalScreen(screen.text, TerminalScreenRows, moveUp, screen.textBlink));
  close(terminal);
}

}  // namespace app
