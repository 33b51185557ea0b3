// text_backgrounds SHOT.png CELLS.bin: whether a screenshot of the 80 x 25
// text mode shows the cells' backgrounds as iCE colours (attribute bits 7..4
// one of 16 backgrounds) and not as blink (bits 6..4 only). Looks at rows
// 0..21, at the top-left dot but one of each cell holding a character
// 20h..7Eh, whose top row is blank in a VGA font. Prints one line; exit
// status 0 when every such dot has the bright background, 1 when one does
// not (or no cell has bit 7 set), 2 on bad input.
#include <png.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// The text mode's 16 colours in the DAC's 6 bits.
constexpr uint8_t TextColours[16][3] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: text_backgrounds SHOT.png CELLS.bin\n");
    return 2;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, argv[1])) {
    std::fprintf(stderr, "%s: %s\n", argv[1], image.message);
    return 2;
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], image.message);
    return 2;
  }
  std::ifstream in(argv[2], std::ios::binary);
  std::vector<uint8_t> cells((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (cells.size() < 4000 || image.width % 80 != 0 || image.height % 25 != 0) {
    std::fprintf(stderr, "%s: not 80 x 25 cells, or %s not a text screen\n", argv[2], argv[1]);
    return 2;
  }
  const int cellWidth = static_cast<int>(image.width / 80);
  const int cellHeight = static_cast<int>(image.height / 25);
  int checked = 0;
  int bright = 0;
  for (int row = 0; row < 22; ++row) {
    for (int column = 0; column < 80; ++column) {
      uint8_t character = cells[static_cast<size_t>(2 * (80 * row + column))];
      uint8_t attribute = cells[static_cast<size_t>(2 * (80 * row + column) + 1)];
      if (character < 0x20 || character > 0x7E) continue;
      int x = column * cellWidth + 1;
      int y = row * cellHeight;
      const uint8_t* dot = &rgb[static_cast<size_t>(3 * (static_cast<int>(image.width) * y + x))];
      const uint8_t* wanted = TextColours[attribute >> 4];
      for (int c = 0; c < 3; ++c) {
        if (dot[c] >> 2 != wanted[c]) {
          std::printf("%s: row %d, column %d (attribute %02Xh) shows %d,%d,%d, not the background %d,%d,%d\n",
                      argv[1], row, column, attribute, dot[0] >> 2, dot[1] >> 2, dot[2] >> 2, wanted[0],
                      wanted[1], wanted[2]);
          return 1;
        }
      }
      ++checked;
      bright += attribute >> 7;
    }
  }
  if (bright == 0) {
    std::printf("%s: no cell checked has attribute bit 7 set\n", argv[2]);
    return 1;
  }
  std::printf("%s: %d cells show their background, %d of them bright\n", argv[1], checked, bright);
  return 0;
}
