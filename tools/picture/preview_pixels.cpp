/*
 * Looks up each pixel's palette entry and widens its three components into RGB bytes, then draws
 * the text band's frame over them if asked, leaving the indexed picture unchanged.
 */
#include "tools/picture/preview_pixels.h"

#include <algorithm>

#include "tools/picture/png_import.h"
#include "tools/picture/rules.h"

namespace tools {
namespace {

void Paint(std::vector<uint8_t>& rgb, int x, int y, const uint8_t* colour) {
  // Three bytes a pixel, row by row: at a width of 640, x 2 in row 1 starts at byte 1926.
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

std::vector<uint8_t> PreviewPixels(const IndexedPicture& picture, bool outlineBand) {
  std::vector<uint8_t> rgb(static_cast<size_t>(PictureWidth) * PictureHeight * 3);
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    const uint8_t* entry = &picture.palette[3u * picture.pixels[i]];
    for (size_t c = 0; c < 3; ++c) {
      rgb[3 * i + c] = WidenComponent(entry[c]);
    }
  }
  // Comes after the widening, because BandOutline already holds 8-bit components.
  if (outlineBand) {
    OutlineBand(rgb);
  }
  return rgb;
}

}  // namespace tools
