#include "tools/picture/preview.h"

#include <vector>

#include "tools/picture/decoder.h"
#include "tools/picture/rules.h"
#include "tools/picture/png_export.h"
#include "tools/picture/png_import.h"

namespace tools {
namespace {

void Paint(std::vector<uint8_t>& rgb, int x, int y, const uint8_t* colour) {
  std::copy(colour, colour + 3, &rgb[3 * static_cast<size_t>(y * PictureWidth + x)]);
}

void OutlineBand(std::vector<uint8_t>& rgb) {
  int bottom = PictureHeight - 1;
  for (int x = TextBandLeft; x <= TextBandRight; ++x) {
    Paint(rgb, x, TextBandTop, BandOutline);
    Paint(rgb, x, bottom, BandOutline);
  }
  for (int y = TextBandTop; y <= bottom; ++y) {
    Paint(rgb, TextBandLeft, y, BandOutline);
    Paint(rgb, TextBandRight, y, BandOutline);
  }
}

}  // namespace

Result<Bytes> PreviewOfBlock(const Bytes& block, bool outlineBand) {
  Result<IndexedPicture> picture = DecodePictureBlock(block);
  if (!picture.ok()) {
    return picture.problem();
  }
  std::vector<uint8_t> rgb(static_cast<size_t>(PictureWidth) * PictureHeight * 3);
  for (size_t i = 0; i < picture.value().pixels.size(); ++i) {
    const uint8_t* entry = &picture.value().palette[3u * picture.value().pixels[i]];
    for (size_t c = 0; c < 3; ++c) {
      rgb[3 * i + c] = WidenComponent(entry[c]);
    }
  }
  if (outlineBand) {
    OutlineBand(rgb);
  }
  return EncodeRgbPng(PictureWidth, PictureHeight, rgb);
}

}  // namespace tools
