/*
 * Encodes a described layout as a PNG in memory through libpng, whose output callback appends to a
 * byte vector. The layout's values are handed on largely unchecked, so that unusual files can be
 * made, and what libpng itself rejects surfaces as a std::runtime_error. An indexed picture takes
 * the same path once its palette is widened to 8 bits.
 */
#include "tests/tools/png_writer.h"

#include <png.h>

#include <stdexcept>

#include "tools/picture/png_import.h"

namespace test {
namespace {

void AppendToBytes(png_structp png, png_bytep data, size_t count) {
  auto* out = static_cast<tools::Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + count);
}

void Flush(png_structp) {}

// libpng requires that its error handler never return; throwing hands control to the catch block
// in WritePng.
[[noreturn]] void OnError(png_structp, png_const_charp message) {
  throw std::runtime_error(message);
}

int Channels(int colourType) {
  switch (colourType) {
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 1;
  }
}

}  // namespace

tools::Bytes WritePng(const PngLayout& layout) {
  tools::Bytes out;
  // Bits rounded up to whole bytes: 5 pixels of 4 bits take 3 bytes.
  size_t rowBytes = (static_cast<size_t>(layout.width) * Channels(layout.colourType) * layout.bitDepth + 7) / 8;
  std::vector<uint8_t> rows = layout.rows;
  // Fills missing rows with zeros and cuts off extra ones, so each row pointer taken below stays
  // within the buffer.
  rows.resize(rowBytes * static_cast<size_t>(layout.height));
  std::vector<png_bytep> rowPointers;
  for (int y = 0; y < layout.height; ++y) {
    rowPointers.push_back(rows.data() + rowBytes * static_cast<size_t>(y));
  }
  std::vector<png_color> plte;
  for (const auto& entry : layout.palette) {
    plte.push_back({entry[0], entry[1], entry[2]});
  }

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, nullptr);
  png_infop info = png_create_info_struct(png);
  try {
    png_set_write_fn(png, &out, AppendToBytes, Flush);
    // Pixels past a short PLTE are what some tests are about.
    png_set_check_for_invalid_index(png, 0);
    // The header comes first, then palette and transparency; all must be set before png_write_info
    // writes them out.
    png_set_IHDR(png, info, static_cast<png_uint_32>(layout.width), static_cast<png_uint_32>(layout.height),
                 layout.bitDepth, layout.colourType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!plte.empty()) {
      png_set_PLTE(png, info, plte.data(), static_cast<int>(plte.size()));
    }
    if (!layout.paletteAlpha.empty()) {
      png_set_tRNS(png, info, layout.paletteAlpha.data(), static_cast<int>(layout.paletteAlpha.size()), nullptr);
    }
    png_color_16 grey{};
    if (layout.transparentGrey >= 0) {
      grey.gray = static_cast<png_uint_16>(layout.transparentGrey);
      png_set_tRNS(png, info, nullptr, 0, &grey);
    }
    png_write_info(png, info);
    // Takes whole rows even when interlaced, as libpng makes the Adam7 passes itself.
    png_write_image(png, rowPointers.data());
    png_write_end(png, info);
  } catch (...) {
    // Frees libpng's structures on failure too, then passes the exception on to the test.
    png_destroy_write_struct(&png, &info);
    throw;
  }
  png_destroy_write_struct(&png, &info);
  return out;
}

std::vector<std::array<uint8_t, 3>> WidenedPalette(const std::array<uint8_t, 768>& palette) {
  std::vector<std::array<uint8_t, 3>> entries;
  for (size_t i = 0; i < palette.size(); i += 3) {
    entries.push_back({tools::WidenComponent(palette[i]), tools::WidenComponent(palette[i + 1]),
                       tools::WidenComponent(palette[i + 2])});
  }
  return entries;
}

tools::Bytes PngOfPicture(const tools::IndexedPicture& picture, bool interlaced) {
  PngLayout layout;
  layout.interlaced = interlaced;
  layout.palette = WidenedPalette(picture.palette);
  layout.rows = picture.pixels;
  return WritePng(layout);
}

}  // namespace test
