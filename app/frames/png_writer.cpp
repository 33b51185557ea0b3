#include "app/frames/png_writer.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>

#include <string>

#include "front/display_colours.h"
#include "app/messages/fatal_error.h"

namespace app {

void PictureToRgb(const PictureView& picture, const std::array<uint8_t, 768>& dac,
                  std::vector<uint8_t>& rgb) {
  std::array<uint8_t, 768> widened;
  for (size_t i = 0; i < dac.size(); ++i) widened[i] = WidenDacComponent(dac[i]);
  const size_t dots = size_t(picture.width) * size_t(picture.height);
  if (rgb.size() != dots * 3) rgb.resize(dots * 3);
  uint8_t* out = rgb.data();
  for (size_t dot = 0; dot < dots; ++dot, out += 3) {
    const uint8_t* colour = &widened[picture.dacEntries[dot] * 3];
    out[0] = colour[0];
    out[1] = colour[1];
    out[2] = colour[2];
  }
}

void WriteRgbPng(const std::filesystem::path& path, int width, int height,
                 const std::vector<uint8_t>& rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = PNG_FORMAT_RGB;
  image.flags = PNG_IMAGE_FLAG_FAST;
  errno = 0;
  if (png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), width * 3, nullptr) == 0) {
    // A failed write (a full disk) says more through errno than libpng does.
    const std::string reason = errno != 0 ? std::strerror(errno) : image.message;
    png_image_free(&image);
    throw FatalError("cannot write " + path.string() + ": " + reason);
  }
}

namespace {

void AppendToVector(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

// libpng's part, between its setjmp and the end: only plain values live
// here, so that a longjmp from libpng skips no destructor. Returns false
// when libpng failed.
bool EncodeWithLibpng(png_structp png, png_infop info, const PictureView& picture,
                      const png_color* palette, std::vector<uint8_t>* out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, AppendToVector, NoFlush);
  png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, 256);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 1);
  png_set_compression_strategy(png, Z_RLE);
  png_write_info(png, info);
  for (int y = 0; y < picture.height; ++y) {
    png_write_row(png, picture.dacEntries + size_t(y) * size_t(picture.width));
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

void EncodePalettePng(const PictureView& picture, const std::array<uint8_t, 768>& dac,
                      std::vector<uint8_t>& png) {
  png_color palette[256];
  for (int entry = 0; entry < 256; ++entry) {
    palette[entry] = {WidenDacComponent(dac[3 * entry]), WidenDacComponent(dac[3 * entry + 1]),
                      WidenDacComponent(dac[3 * entry + 2])};
  }
  png.clear();
  png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = writer != nullptr ? png_create_info_struct(writer) : nullptr;
  const bool encoded = info != nullptr && EncodeWithLibpng(writer, info, picture, palette, &png);
  png_destroy_write_struct(&writer, &info);
  if (!encoded) throw FatalError("cannot code a PNG picture");
}

void WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  const auto fail = [&path](int error) {
    throw FatalError("cannot write " + path.string() + ": " + std::strerror(error));
  };
  if (file < 0) fail(errno);
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t part = ::write(file, bytes.data() + written, bytes.size() - written);
    if (part < 0 && errno == EINTR) continue;
    if (part <= 0) {
      const int error = part < 0 ? errno : ENOSPC;
      ::close(file);
      fail(error);
    }
    written += size_t(part);
  }
  if (::close(file) != 0) fail(errno);
}

}  // namespace app
