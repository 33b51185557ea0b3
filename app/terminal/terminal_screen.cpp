#include "app/terminal/terminal_screen.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "app/terminal/cp437_ascii.h"
#include "pc/bios/palettes.h"
#include "host/code_page_437.h"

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
    // A signal that interrupts the call before anything is written is no failure: the same bytes
    // are tried again. Other errors drop the rest silently.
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
    // Three bytes carry 4, 6 and 6 bits: U+2588 becomes E2 96 88.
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
  // Attribute 9Fh has foreground 15 and background 1: the foreground gives 90 + 7 = 97. With blink
  // the result is "0;97;44;5", without it "0;97;104". The leading 0 clears a blink left by the
  // attribute before.
  sgr += std::to_string((foreground & 0x08 ? 90 : 30) + AnsiColour[foreground & 0x07]);
  sgr += ';';
  sgr += std::to_string((bitSeven && !blink ? 100 : 40) + AnsiColour[background]);
  if (bitSeven && blink) sgr += ";5";
  return sgr;
}

std::array<uint8_t, 16> NearestStandardColours(const pc::Frame& screen) {
  std::array<uint8_t, 16> nearest{};
  auto component = [](const uint8_t* dac, uint8_t entry, int k) { return int(dac[3 * entry + k]); };
  for (uint8_t colour = 0; colour < 16; ++colour) {
    const uint8_t shown = screen.textColours[colour];
    int best = -1;
    for (uint8_t standard = 0; standard < 16; ++standard) {
      int distance = 0;
      for (int k = 0; k < 3; ++k) {
        // textColours holds an index into the DAC, not a colour, so both sides are looked up as
        // three components per entry before they are compared.
        const int d = component(screen.dac.data(), shown, k) -
                      component(pc::DefaultTextPalette.data(), pc::Mode03hTextColours[standard], k);
        distance += d * d;
      }
      // The strict comparison keeps the earlier, lower colour on a tie; best is -1 only until the
      // first candidate is taken.
      if (best < 0 || distance < best) {
        best = distance;
        nearest[colour] = standard;
      }
    }
  }
  return nearest;
}

uint8_t MapAttributeColours(uint8_t attribute, const std::array<uint8_t, 16>& colours, bool blink) {
  const uint8_t bitSeven = attribute & 0x80;
  // While bit 7 means blink, the background has only three bits of its own. If colours[1] is 9,
  // attribute 17h keeps background 1 with blink on, since the bright bit has no place to go; with
  // blink off the bright bit becomes bit 7.
  const uint8_t background = (attribute >> 4) & (blink ? 0x07 : 0x0F);
  uint8_t mapped = colours[background];
  if (!blink) {
    // The bright background is bit 7 again.
    return static_cast<uint8_t>((mapped & 0x08 ? 0x80 : 0) | (mapped & 0x07) << 4 | colours[attribute & 0x0F]);
  }
  return static_cast<uint8_t>(bitSeven | (mapped & 0x07) << 4 | colours[attribute & 0x0F]);
}

TerminalStyle TerminalStyleFor(const char* term, const char* noColour, const char* lcAll,
                               const char* lcCtype, const char* lang, int columns) {
  TerminalStyle style;
  style.escapes = term == nullptr || std::string_view(term) != "dumb";
  style.colours = style.escapes && noColour == nullptr;
  const char* locale = "C";
  for (const char* value : {lcAll, lcCtype, lang}) {
    // An empty variable counts as unset, so the search goes on to the next one.
    if (value != nullptr && *value != '\0') {
      locale = value;
      break;
    }
  }
  std::string codeSet = locale;
  // Lower case lets "UTF-8" and "utf8" both match. The cast matters: tolower is undefined for
  // negative values other than EOF, which a plain char may hold.
  for (char& letter : codeSet) letter = char(std::tolower(static_cast<unsigned char>(letter)));
  style.utf8 = codeSet.find("utf-8") != std::string::npos || codeSet.find("utf8") != std::string::npos;
  style.columns = columns > 0 ? std::min(columns, pc::TextColumns) : pc::TextColumns;
  return style;
}

std::string FormatTerminalScreen(std::span<const uint8_t> cells, int rows, int moveUp, bool blink,
                                 const TerminalStyle& style, const std::array<uint8_t, 16>& colours) {
  std::string out;
  if (moveUp > 0 && style.escapes) out += "\x1b[" + std::to_string(moveUp) + "A";
  // A row takes 160 bytes, so a short span limits the rows: 4000 bytes hold 25. Reads below
  // therefore stay inside cells.
  const int shownRows = std::min<int>(rows, int(cells.size() / (pc::TextColumns * 2)));
  const int shownColumns = std::clamp(style.columns, 0, pc::TextColumns);
  for (int row = 0; row < shownRows; ++row) {
    // No attribute equals -1, so each row sends its colours afresh after the reset that ended the
    // row before.
    int attributeInForce = -1;
    for (int column = 0; column < shownColumns; ++column) {
      // The offset uses the full 80 columns even when fewer are shown; a narrow terminal cuts rows
      // and does not shift them.
      const size_t cell = size_t(row * pc::TextColumns + column) * 2;
      const uint8_t attribute = MapAttributeColours(cells[cell + 1], colours, blink);
      if (style.colours && attribute != attributeInForce) {
        out += "\x1b[" + SgrForAttribute(attribute, blink) + "m";
        attributeInForce = attribute;
      }
      if (style.utf8) {
        AppendUtf8(Printable(host::Cp437ToUnicode[cells[cell]]), out);
      } else {
        out += Cp437AsciiStandIns[cells[cell]];
      }
    }
    // The reset comes before the line break, so that a terminal that scrolls does not fill the new
    // line with the last background.
    if (style.colours) out += "\x1b[0m";
    out += "\r\n";
  }
  return out;
}

void ShowEndScreenInTerminal(const pc::Frame& screen, uint64_t lineFeeds) {
  if (!isatty(STDIN_FILENO) && !isatty(STDERR_FILENO)) return;
  const int terminal = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (terminal < 0) return;  // no controlling terminal
  if (!isatty(terminal)) {
    close(terminal);
    return;
  }
  // tcgetsid succeeds only on the caller's controlling terminal.
  const bool outputIsTerminal = isatty(STDOUT_FILENO) && tcgetsid(STDOUT_FILENO) != -1;
  // Without the program's own lines on this terminal, moving up would overwrite unrelated text.
  // The cap is the height of what is written: 5 line feeds move up 5 rows, 100 move up 22.
  const int moveUp = outputIsTerminal ? int(std::min<uint64_t>(lineFeeds, TerminalScreenRows)) : 0;
  winsize size{};
  const int columns = ioctl(terminal, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
  const TerminalStyle style = TerminalStyleFor(std::getenv("TERM"), std::getenv("NO_COLOR"),
                                               std::getenv("LC_ALL"), std::getenv("LC_CTYPE"),
                                               std::getenv("LANG"), columns);
  WriteAll(terminal, FormatTerminalScreen(screen.text, TerminalScreenRows, moveUp, screen.textBlink, style,
                                          NearestStandardColours(screen)));
  close(terminal);
}

}  // namespace app
