/*
 * Builds a CSV row in a caller's fixed buffer by passing one write pointer from field to field;
 * the row's length is that pointer less the start. No terminating zero is written, so
 * WriteTraceRow hands the length to fwrite. Only the decimal fields are checked against the
 * buffer's end; the rest relies on TraceRowCapacity.
 */
#include "front/trace_row.h"

#include <charconv>

namespace front {
namespace {

// Eight hexadecimal digits, lower case, leading zeros kept.
char* PutCrc(char* out, uint32_t crc) {
  constexpr std::string_view Digits = "0123456789abcdef";
  // The highest four bits go first: 0x0000ABCD becomes "0000abcd".
  for (int shift = 28; shift >= 0; shift -= 4) *out++ = Digits[(crc >> shift) & 0x0F];
  return out;
}

}  // namespace

std::string_view TraceModeName(pc::DisplayMode mode) {
  switch (mode) {
    case pc::DisplayMode::Unchained: return "x";
    case pc::DisplayMode::Mode13h: return "13h";
    case pc::DisplayMode::Text03h: return "03h";
    case pc::DisplayMode::Other: break;
  }
  return "other";
}

size_t FormatTraceRow(const pc::Frame& frame, std::span<char, TraceRowCapacity> row) {
  const std::span<const uint8_t> screen =
      frame.mode == pc::DisplayMode::Text03h ? std::span<const uint8_t>(frame.text)
                                             : std::span<const uint8_t>(frame.pixels);
  const std::string_view mode = TraceModeName(frame.mode);
  char* out = row.data();
  char* const end = row.data() + row.size();
  out = std::to_chars(out, end, frame.number).ptr;
  *out++ = ',';
  out += mode.copy(out, mode.size());
  *out++ = ',';
  out = std::to_chars(out, end, frame.startAddress).ptr;
  *out++ = ',';
  out = std::to_chars(out, end, unsigned(frame.panning)).ptr;
  *out++ = ',';
  out = PutCrc(out, Crc32(frame.dac));
  *out++ = ',';
  // A CRC the frame already carries is used as it is, even 0; otherwise the screen bytes are
  // hashed here.
  out = PutCrc(out, frame.screenCrc32 ? *frame.screenCrc32 : Crc32(screen));
  *out++ = '\n';
  return size_t(out - row.data());
}

void WriteTraceRow(std::FILE* out, const pc::Frame& frame) {
  char row[TraceRowCapacity];
  std::fwrite(row, 1, FormatTraceRow(frame, row), out);
}

}  // namespace front
