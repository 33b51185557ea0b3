#include "tools/picture/png_export.h"

#include <png.h>

#include <cstring>
#include <string>

namespace tools {
namespace {

struct PngTarget {
  png_structp png = nullptr;
  png_infop info = nullptr;
  Bytes* out = nullptr;
  char failure[200] = {};

  ~PngTarget() { png_destroy_write_struct(&png, &info); }
};

void AppendToBytes(png_structp png, png_bytep data, size_t count) {
  auto* target = static_cast<PngTarget*>(png_get_io_ptr(png));
  target->out->insert(target->out->end(), data, data + count);
}

void Flush(png_structp) {}

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
  auto* target = static_cast<PngTarget*>(png_get_error_ptr(png));
  std::strncpy(target->failure, message, sizeof target->failure - 1);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

bool Write(PngTarget& target, int width, int height, png_bytepp rows) {
  if (setjmp(png_jmpbuf(target.png))) {
    return false;
  }
  png_set_write_fn(target.png, &target, AppendToBytes, Flush);
  png_set_IHDR(target.png, target.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(target.png, target.info);
  png_write_image(target.png, rows);
  png_write_end(target.png, target.info);
  return true;
}

}  // namespace

Result<Bytes> EncodeRgbPng(int width, int height, const std::vector<uint8_t>& rgb) {
  Bytes out;
  PngTarget target;
  target.out = &out;
  target.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &target, OnError, OnWarning);
  if (target.png == nullptr || (target.info = png_create_info_struct(target.png)) == nullptr) {
    return Problem{"", "out of memory writing a PNG"};
  }
  std::vector<uint8_t> copy = rgb;
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    rows[static_cast<size_t>(y)] = copy.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 3;
  }
  if (!Write(target, width, height, rows.data())) {
    return Problem{"", std::string("cannot make the PNG: ") + target.failure};
  }
  return out;
}

}  // namespace tools
