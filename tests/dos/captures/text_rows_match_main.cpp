// text_rows_match SHOT.png FRAME.png ROWS: whether a screenshot of the
// 80 x 25 text mode shows the same dots as a frame the host recorded in
// the text rows 0..ROWS-1 (16 scan lines each), in the DAC's 6-bit colour.
// The frame's cells are 9 dots wide; a shot of 8-dot cells (640 x 400, as
// DOSBox draws the text mode) is held against the first 8 dots of each.
// Prints one line; exit status 0 when every dot matches, 1 when one does
// not, 2 on bad input.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool Load(const char* path, png_image& image, std::vector<uint8_t>& rgb) {
  image = {};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) {
    std::fprintf(stderr, "%s: %s\n", path, image.message);
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    std::fprintf(stderr, "%s: %s\n", path, image.message);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: text_rows_match SHOT.png FRAME.png ROWS\n");
    return 2;
  }
  png_image shot, frame;
  std::vector<uint8_t> shotRgb, frameRgb;
  if (!Load(argv[1], shot, shotRgb) || !Load(argv[2], frame, frameRgb)) return 2;
  const int rows = std::atoi(argv[3]);
  if ((shot.width != 720 && shot.width != 640) || shot.height != 400 || frame.width != 720 ||
      frame.height != 400 || rows < 1 || rows > 25) {
    std::fprintf(stderr, "%s, %s: not two 720 x 400 text screens, or rows not 1..25\n", argv[1], argv[2]);
    return 2;
  }
  const int shotWidth = static_cast<int>(shot.width);
  const int cellWidth = shotWidth / 80;
  int differing = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < 16 * rows; ++y) {
    for (int x = 0; x < shotWidth; ++x) {
      const size_t at = static_cast<size_t>(3 * (shotWidth * y + x));
      const size_t frameAt = static_cast<size_t>(3 * (720 * y + x / cellWidth * 9 + x % cellWidth));
      for (int c = 0; c < 3; ++c) {
        if (shotRgb[at + static_cast<size_t>(c)] >> 2 != frameRgb[frameAt + static_cast<size_t>(c)] >> 2) {
          if (differing++ == 0) {
            firstX = x;
            firstY = y;
          }
          break;
        }
      }
    }
  }
  if (differing > 0) {
    const size_t at = static_cast<size_t>(3 * (shotWidth * firstY + firstX));
    const size_t frameAt = static_cast<size_t>(3 * (720 * firstY + firstX / cellWidth * 9 + firstX % cellWidth));
    std::printf("%s: %d dots differ from %s, the first at (%d, %d) (row %d, column %d): %d,%d,%d against %d,%d,%d\n",
                argv[1], differing, argv[2], firstX, firstY, firstY / 16, firstX / cellWidth, shotRgb[at] >> 2,
                shotRgb[at + 1] >> 2, shotRgb[at + 2] >> 2, frameRgb[frameAt] >> 2, frameRgb[frameAt + 1] >> 2,
                frameRgb[frameAt + 2] >> 2);
    return 1;
  }
  std::printf("%s: rows 0..%d show the same %d dots as %s\n", argv[1], rows - 1, shotWidth * 16 * rows, argv[2]);
  return 0;
}
