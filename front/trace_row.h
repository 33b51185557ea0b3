// The trace: one CSV row per displayed frame,
//   frame,mode,start_address,panning,dac_crc32,screen_crc32
// with CRC-32 (zlib's) of the 768 DAC bytes and of the 64,000 colour indices
// (graphics) or the 4,000 text bytes (mode 03h). The rows alone, for the
// trace file and for the web page's test mode.
#pragma once

#include <cstddef>
#include <cstdio>
#include <span>
#include <string_view>

#include "front/crc32.h"
#include "pc/frame.h"

namespace front {

inline constexpr std::string_view TraceHeader =
    "frame,mode,start_address,panning,dac_crc32,screen_crc32\n";

// Room for the longest row: a 20-digit frame number, "other", the start
// address, the panning, two CRCs, their commas and the line feed.
inline constexpr size_t TraceRowCapacity = 64;

// "x", "13h", "03h" or "other".
std::string_view TraceModeName(pc::DisplayMode mode);
// The frame's row, with its line feed, in `row`; returns its length.
size_t FormatTraceRow(const pc::Frame& frame, std::span<char, TraceRowCapacity> row);
// Writes the frame's row (with its line feed) to `out`.
void WriteTraceRow(std::FILE* out, const pc::Frame& frame);

}  // namespace front
