#include "app/frames/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstring>

#include <string>

#include "app/frames/display_colours.h"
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

}  // namespace app
