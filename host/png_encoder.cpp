/*
 * Encodes a picture into a PNG held in memory, with libpng handing each finished piece to Append.
 * EncodePng owns the libpng structures and the palette copy, while Encode makes the calls that may
 * fail. A failure leaves its message in Target and jumps back into Encode, which returns false, so
 * the structures are destroyed on either path.
 */
#include "host/png_encoder.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>

namespace host {
namespace {

constexpr int PaletteColours = 256;
constexpr int FastLevel = 3;
constexpr int RunsLevel = 1;

// What libpng's callbacks reach: the output and the reason for a failure.
struct Target {
  std::vector<uint8_t>* png = nullptr;
  char failure[200] = {};
};

void Append(png_structp writer, png_bytep data, size_t length) {
  auto* target = static_cast<Target*>(png_get_io_ptr(writer));
  target->png->insert(target->png->end(), data, data + length);
}

void NoFlush(png_structp) {}

// libpng requires that an error handler never return. The copy stops one byte short of the zeroed
// buffer, so a longer message is cut at 199 characters and still ends in a zero.
[[noreturn]] void Fail(png_structp writer, png_const_charp message) {
  auto* target = static_cast<Target*>(png_get_error_ptr(writer));
  std::strncpy(target->failure, message, sizeof target->failure - 1);
  png_longjmp(writer, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// libpng's part, between its setjmp and the end: only plain values live
// here, so that a longjmp from libpng skips no destructor. Returns false
// when libpng failed.
bool Encode(png_structp writer, png_infop info, const PngPicture& picture, PngCoding coding,
            const png_color* palette, Target* target) {
  // Set before the other libpng calls here, since Fail jumps to this point.
  if (setjmp(png_jmpbuf(writer))) return false;
  png_set_write_fn(writer, target, Append, NoFlush);
  const bool indexed = picture.palette != nullptr;
  png_set_IHDR(writer, info, png_uint_32(picture.width), png_uint_32(picture.height), 8,
               indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (indexed) png_set_PLTE(writer, info, palette, PaletteColours);
  if (coding.markedSrgb) png_set_sRGB(writer, info, PNG_sRGB_INTENT_PERCEPTUAL);
  switch (coding.packing) {
    case PngPacking::Smallest:
      break;
    case PngPacking::Fast:
      png_set_filter(writer, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
      png_set_compression_level(writer, FastLevel);
      break;
    case PngPacking::Runs:
      png_set_filter(writer, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
      png_set_compression_level(writer, RunsLevel);
      // Z_RLE looks only for repeats of the preceding byte, which is quick and suits rows with
      // long runs of one colour.
      png_set_compression_strategy(writer, Z_RLE);
      break;
  }
  png_write_info(writer, info);
  // Rows are packed without padding: 320 dots take 320 bytes indexed or 960 as RGB.
  const size_t rowBytes = size_t(picture.width) * (indexed ? 1 : 3);
  for (int y = 0; y < picture.height; ++y) {
    // libpng reads the row only; its interface is older than const.
    png_write_row(writer, const_cast<png_bytep>(picture.dots + size_t(y) * rowBytes));
  }
  png_write_end(writer, info);
  return true;
}

}  // namespace

std::optional<std::string> EncodePng(const PngPicture& picture, PngCoding coding,
                                     std::vector<uint8_t>& png) {
  png_color palette[PaletteColours];
  if (picture.palette != nullptr) {
    for (int entry = 0; entry < PaletteColours; ++entry) {
      // Three bytes an entry, so the palette must hold 768; entry 255 reads bytes 765 to 767.
      const uint8_t* colour = picture.palette + 3 * entry;
      palette[entry] = {colour[0], colour[1], colour[2]};
    }
  }
  // Earlier contents are dropped even if encoding then fails, and a failure midway can leave part
  // of a PNG here.
  png.clear();
  Target target;
  target.png = &png;
  png_structp writer =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &target, Fail, IgnoreWarning);
  png_infop info = writer != nullptr ? png_create_info_struct(writer) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&writer, &info);
    return "out of memory";
  }
  const bool encoded = Encode(writer, info, picture, coding, palette, &target);
  png_destroy_write_struct(&writer, &info);
  if (!encoded) return std::string(target.failure);
  return std::nullopt;
}

}  // namespace host
