// Any PNG into RGBA: palettes and low bit depths expanded, tRNS turned into
// alpha, 16-bit samples scaled to 8, greyscale made RGB, interlacing undone;
// colours converted to sRGB through an iCCP profile, and the picture turned
// as an eXIf block before the pixels says.
#include <png.h>

#include <cstring>
#include <string>

#include "tools/picture/read/colour_profile.h"
#include "tools/picture/read/orientation.h"
#include "tools/picture/read/readers.h"

namespace tools {
namespace {

// libpng reports errors by longjmp: the functions that call it keep only
// plain locals alive, and everything with a destructor lives in the caller.
struct PngSource {
  png_structp png = nullptr;
  png_infop info = nullptr;
  const Bytes* file = nullptr;
  size_t position = 0;
  char failure[200] = {};
  std::vector<uint8_t> profile;
  int orientation = 1;

  ~PngSource() { png_destroy_read_struct(&png, &info, nullptr); }
};

void ReadFromMemory(png_structp png, png_bytep out, size_t count) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  if (count > source->file->size() - source->position) {
    png_error(png, "the file ends early");
  }
  std::memcpy(out, source->file->data() + source->position, count);
  source->position += count;
}

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
  auto* source = static_cast<PngSource*>(png_get_error_ptr(png));
  std::strncpy(source->failure, message, sizeof source->failure - 1);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

bool ReadHeader(PngSource& source, png_uint_32& width, png_uint_32& height, bool& interlaced) {
  if (setjmp(png_jmpbuf(source.png))) {
    return false;
  }
  png_set_read_fn(source.png, &source, ReadFromMemory);
  png_set_benign_errors(source.png, 1);
  // An index past a short PLTE reads as black, as in the indexed import.
  png_set_check_for_invalid_index(source.png, 0);
  png_read_info(source.png, source.info);
  width = png_get_image_width(source.png, source.info);
  height = png_get_image_height(source.png, source.info);
  interlaced = png_get_interlace_type(source.png, source.info) != PNG_INTERLACE_NONE;
  png_charp name = nullptr;
  int compression = 0;
  png_bytep profile = nullptr;
  png_uint_32 profileBytes = 0;
  if (png_get_iCCP(source.png, source.info, &name, &compression, &profile, &profileBytes) != 0 &&
      (png_get_color_type(source.png, source.info) & PNG_COLOR_MASK_COLOR) != 0) {
    source.profile.assign(profile, profile + profileBytes);
  }
  png_uint_32 exifBytes = 0;
  png_bytep exif = nullptr;
  if (png_get_eXIf_1(source.png, source.info, &exifBytes, &exif) != 0 && exif != nullptr) {
    source.orientation = OrientationOfExif(exif, exifBytes);
  }
  return true;
}

// Expands every colour type and depth to 8-bit RGBA.
bool SetRgbaTransforms(PngSource& source) {
  if (setjmp(png_jmpbuf(source.png))) {
    return false;
  }
  png_set_expand(source.png);
  png_set_scale_16(source.png);
  png_set_gray_to_rgb(source.png);
  png_set_add_alpha(source.png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(source.png);
  png_read_update_info(source.png, source.info);
  return png_get_rowbytes(source.png, source.info) == 4 * size_t{png_get_image_width(source.png, source.info)};
}

// Row by row, so that memory grows only with the rows the file really holds.
bool ReadRowByRow(PngSource& source, RgbaPicture& picture) {
  if (setjmp(png_jmpbuf(source.png))) {
    return false;
  }
  size_t rowBytes = 4 * static_cast<size_t>(picture.width);
  for (int y = 0; y < picture.height; ++y) {
    picture.pixels.resize(rowBytes * static_cast<size_t>(y + 1));
    png_read_row(source.png, picture.at(0, y), nullptr);
  }
  return true;
}

bool ReadWhole(PngSource& source, png_bytepp rows) {
  if (setjmp(png_jmpbuf(source.png))) {
    return false;
  }
  png_read_image(source.png, rows);
  return true;
}

Problem Unreadable(const PngSource& source) {
  return {"", std::string("not a readable PNG file: ") + source.failure};
}

}  // namespace

Result<RgbaPicture> ReadPngPicture(const Bytes& file, const ReadLimits& limits) {
  PngSource source;
  source.file = &file;
  source.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, OnError, OnWarning);
  if (source.png == nullptr || (source.info = png_create_info_struct(source.png)) == nullptr) {
    return Problem{"", "out of memory reading the PNG"};
  }
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  bool interlaced = false;
  if (!ReadHeader(source, width, height, interlaced)) {
    return Unreadable(source);
  }
  if (std::optional<Problem> problem = CheckPictureSides(width, height, limits)) {
    return *problem;
  }
  if (!SetRgbaTransforms(source)) {
    return Unreadable(source);
  }
  RgbaPicture picture;
  picture.width = static_cast<int>(width);
  picture.height = static_cast<int>(height);
  if (!interlaced) {
    if (!ReadRowByRow(source, picture)) {
      return Unreadable(source);
    }
    ConvertRgbToSrgb(picture, source.profile);
    return Oriented(picture, source.orientation);
  }
  picture = RgbaPicture(picture.width, picture.height);
  std::vector<png_bytep> rows(height);
  for (int y = 0; y < picture.height; ++y) {
    rows[static_cast<size_t>(y)] = picture.at(0, y);
  }
  if (!ReadWhole(source, rows.data())) {
    return Unreadable(source);
  }
  ConvertRgbToSrgb(picture, source.profile);
  return Oriented(picture, source.orientation);
}

}  // namespace tools
