// The trace: one CSV row per displayed frame,
//   frame,mode,start_address,panning,dac_crc32,screen_crc32
// with CRC-32 (zlib's) of the 768 DAC bytes and of the 64,000 colour indices
// (graphics) or the 4,000 text bytes (mode 03h).
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string_view>

#include "app/files/pending_file.h"
#include "app/frames/frame_sink.h"

namespace app {

inline constexpr std::string_view TraceHeader =
    "frame,mode,start_address,panning,dac_crc32,screen_crc32\n";

uint32_t Crc32(std::span<const uint8_t> bytes);
// "x", "13h", "03h" or "other".
std::string_view TraceModeName(pc::DisplayMode mode);
// Writes the frame's row (with its line feed) to `out`.
void WriteTraceRow(std::FILE* out, const pc::Frame& frame);

class TraceWriter final : public FrameSink {
 public:
  explicit TraceWriter(const std::filesystem::path& path);
  void Consume(const pc::Frame& frame) override;
  void Commit() { file_.Commit(); }

 private:
  PendingFile file_;
};

}  // namespace app
