// The indexed import's rules that need no PNG library, for every reader of
// the file (libpng on the host, the workshop page's own): the header's
// size, colour type and depth, and the palette made 6-bit.
#include <string>

#include "tools/picture/png_import.h"

namespace tools {
namespace {

std::string ColourTypeName(int colourType) {
  switch (colourType) {
    case 0: return "0 (greyscale)";
    case 2: return "2 (truecolour)";
    case 4: return "4 (greyscale with alpha)";
    case 6: return "6 (truecolour with alpha)";
    default: return std::to_string(colourType);
  }
}

}  // namespace

std::optional<Problem> IndexedPngHeaderProblem(long long width, long long height, int colourType, int bitDepth) {
  if (width != PictureWidth || height != PictureHeight) {
    return Problem{"", "image is " + std::to_string(width) + " x " + std::to_string(height) +
                           " pixels, must be 640 x 200"};
  }
  if (colourType != IndexedPngColourType) {
    return Problem{"", "colour type is " + ColourTypeName(colourType) + ", must be 3 (indexed colour)"};
  }
  if (bitDepth != IndexedPngBitDepth) {
    return Problem{"", "bit depth is " + std::to_string(bitDepth) + ", must be 8"};
  }
  return std::nullopt;
}

Result<IndexedPicture> ImportIndexedPng(const Bytes& file) {
  Result<IndexedPicture> picture = ReadShowSizedIndexedPng(file);
  if (!picture.ok()) {
    return picture;
  }
  Result<std::array<uint8_t, PaletteBytes>> palette = SixBitPaletteOf(picture.value());
  if (!palette.ok()) {
    return palette.problem();
  }
  picture.value().palette = palette.value();
  return picture;
}

}  // namespace tools
