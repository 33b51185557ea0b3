#include "app/run/trace_writer.h"

#include <zlib.h>

#include <cerrno>

#include "app/messages/fatal_error.h"

namespace app {

uint32_t Crc32(std::span<const uint8_t> bytes) {
  return static_cast<uint32_t>(
      crc32_z(crc32_z(0, nullptr, 0), bytes.data(), bytes.size()));
}

std::string_view TraceModeName(pc::DisplayMode mode) {
  switch (mode) {
    case pc::DisplayMode::Unchained: return "x";
    case pc::DisplayMode::Mode13h: return "13h";
    case pc::DisplayMode::Text03h: return "03h";
    case pc::DisplayMode::Other: break;
  }
  return "other";
}

void WriteTraceRow(std::FILE* out, const pc::Frame& frame) {
  const std::span<const uint8_t> screen =
      frame.mode == pc::DisplayMode::Text03h ? std::span<const uint8_t>(frame.text)
                                             : std::span<const uint8_t>(frame.pixels);
  const std::string_view mode = TraceModeName(frame.mode);
  std::fprintf(out, "%llu,%.*s,%u,%u,%08x,%08x\n",
               static_cast<unsigned long long>(frame.number), static_cast<int>(mode.size()),
               mode.data(), static_cast<unsigned>(frame.startAddress),
               static_cast<unsigned>(frame.panning), static_cast<unsigned>(Crc32(frame.dac)),
               static_cast<unsigned>(Crc32(screen)));
}

TraceWriter::TraceWriter(const std::filesystem::path& path) : file_(path, "trace") {
  std::fwrite(TraceHeader.data(), 1, TraceHeader.size(), file_.stream());
}

void TraceWriter::Consume(const pc::Frame& frame) {
  WriteTraceRow(file_.stream(), frame);
  if (std::ferror(file_.stream())) {
    throw FatalError(WithSystemReason("cannot write trace " + file_.target().string(), errno));
  }
}

}  // namespace app
