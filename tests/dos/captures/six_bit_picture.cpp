/*
 * Decodes a PNG through libpng into 8-bit RGB, then reduces it to 320 x 200 by taking the top-left
 * dot of each block and requiring the block's other dots to agree with it. Both steps return false
 * on failure and leave a phrase in `problem` that reads on after the file's name.
 */
#include "tests/dos/captures/six_bit_picture.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace dos_test {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The whole image as 8-bit RGB rows.
bool ReadRgb(const std::filesystem::path& path, int& width, int& height,
             std::vector<uint8_t>& rgb, std::string& problem) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    problem = "cannot open";
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    problem = "out of memory";
    return false;
  }
  // Declared before setjmp: a libpng error jumps back here, and the vector
  // must still be destroyed as usual.
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    problem = "not a readable PNG";
    return false;
  }
  png_init_io(png, file.get());
  png_read_info(png, info);
  // Palette, grey, 16-bit and alpha images all come out as three bytes per pixel, which the size
  // of `rgb` relies on. The update call has to follow these requests so that libpng applies them
  // to the rows.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  png_set_gray_to_rgb(png);
  png_read_update_info(png, info);
  width = static_cast<int>(png_get_image_width(png, info));
  height = static_cast<int>(png_get_image_height(png, info));
  rgb.assign(static_cast<size_t>(3) * width * height, 0);
  rows.resize(height);
  // The row pointers lead into `rgb`, so it must not be resized before the image is read.
  for (int y = 0; y < height; ++y) {
    rows[y] = &rgb[static_cast<size_t>(3) * width * y];
  }
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

bool LoadSixBitPicture(const std::filesystem::path& path, SixBitPicture& picture,
                       std::string& problem) {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  if (!ReadRgb(path, width, height, rgb, problem)) {
    return false;
  }
  constexpr int W = SixBitPicture::Width;
  constexpr int H = SixBitPicture::Height;
  // Zero leaves no remainder, so an empty image needs its own tests.
  if (width % W != 0 || height % H != 0 || width == 0 || height == 0) {
    problem = "is " + std::to_string(width) + " x " + std::to_string(height) +
              ", not a whole multiple of 320 x 200";
    return false;
  }
  int sx = width / W;
  int sy = height / H;
  picture.rgb.assign(3 * W * H, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint8_t* source = &rgb[static_cast<size_t>(3) * (width * y + x)];
      uint8_t* target = &picture.rgb[3 * (W * (y / sy) + x / sx)];
      for (int c = 0; c < 3; ++c) {
        uint8_t component = static_cast<uint8_t>(source[c] >> 2);
        // Row order reaches a block's top-left dot first, so the target is set before it is
        // compared. At 640 x 400, dots (0, 0), (1, 0), (0, 1) and (1, 1) all land on pixel (0, 0).
        if (x % sx == 0 && y % sy == 0) {
          target[c] = component;
        } else if (target[c] != component) {
          problem = "does not repeat each pixel " + std::to_string(sx) + " x " +
                    std::to_string(sy) + " times (at " + std::to_string(x) + ", " +
                    std::to_string(y) + ")";
          return false;
        }
      }
    }
  }
  return true;
}

}  // namespace dos_test
