// PNG pictures in memory (libpng), the one coder of bbsad's screenshots and
// recorded frames and of the tools' previews: 8-bit RGB, or 8-bit palette
// indices with their 256 colours, filtered and compressed as the caller
// asks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

// How the rows are filtered and compressed.
enum class PngPacking {
  Smallest,  // libpng's adaptive filters, zlib's default level
  Fast,      // no filter, zlib level 3
  Runs,      // no filter, zlib's fastest level matching runs only (pictures of runs of colour)
};

struct PngCoding {
  PngPacking packing = PngPacking::Smallest;
  // An sRGB chunk (perceptual intent) says the colours are sRGB.
  bool markedSrgb = false;
};

// width x height dots, row by row: three bytes (red, green, blue) each, or
// one index into `palette` (256 colours of red, green, blue: 768 bytes).
struct PngPicture {
  int width = 0;
  int height = 0;
  const uint8_t* dots = nullptr;
  const uint8_t* palette = nullptr;  // null: RGB dots
};

// Codes `picture` into `png` (emptied first, its storage reused). Returns
// libpng's reason when it fails (`png` then holds nothing useful).
std::optional<std::string> EncodePng(const PngPicture& picture, PngCoding coding,
                                     std::vector<uint8_t>& png);

}  // namespace host
