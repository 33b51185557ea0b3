// What bbsad --headless --record writes is what the display showed: the
// recorded PNG of a frame with the logo, stars and a page in view against
// the same frame composed in-process; and an end screen with its own
// palette and font, recorded dot for dot in them.
#include <png.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/run_binary.h"
#include "tests/support/temp_directory.h"
#include "tests/program/show_run.h"

namespace {

// Reads a PNG as packed rows of three bytes per pixel, whatever its stored colour type. A file
// that cannot be read or decoded gives an empty vector.
std::vector<uint8_t> ReadRgb(const std::filesystem::path& path, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  std::vector<uint8_t> rgb;
  if (png_image_begin_read_from_file(&image, path.c_str())) {
    // Set before the size is taken, because PNG_IMAGE_SIZE depends on the format.
    image.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
      rgb.clear();
    }
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return rgb;
}

// Stretches a 6-bit DAC component to 8 bits by repeating its top two bits at the bottom, so the
// ends of the range meet: 0 stays 0, 32 becomes 128 + 2 = 130 and 63 becomes 252 + 3 = 255.
uint8_t Widen(uint8_t component) {
  return static_cast<uint8_t>(component << 2 | component >> 4);
}

TEST(RecordedFrames, PngEqualsTheComposedFrameThroughItsPalette) {
  if (app_test::BbsadPath().empty()) {
    GTEST_SKIP() << "BBSAD_BINARY_DIR is not set";
  }
  // Loop frame 156: position 156, top row 70, the text lines fully in view.
  test::ShowRun probe = test::RunWholeShow({{}, 40, false, {}});
  // The short first run only tells which frame number the loop's first frame has; 155 further on
  // is loop frame 156. The same number then selects the picture in-process and the last frame of
  // the binary's run.
  uint64_t frame = probe.frames[probe.LoopFrameOne()].number + 155;
  test::ShowRun run = test::RunWholeShow({{}, frame, false, {frame}});
  ASSERT_EQ(run.pictures.size(), 1u);
  const pc::Frame& shown = run.pictures[0];

  app_test::TempDirectory temp;
  std::filesystem::path dir = temp.path() / "frames";
  app_test::BinaryRun bbsad =
      app_test::RunBbsad({"--headless", "--frames", std::to_string(frame), "--record", dir.string()});
  ASSERT_EQ(bbsad.exitStatus, 0) << bbsad.standardError;
  char name[32];
  // The name must match the recorder's, with the number padded to six digits: frame 200 is
  // frame-000200.png.
  std::snprintf(name, sizeof name, "frame-%06llu.png", static_cast<unsigned long long>(frame));
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb = ReadRgb(dir / name, width, height);
  ASSERT_EQ(width, 320);
  ASSERT_EQ(height, 200);
  int mismatches = 0;
  for (int i = 0; i < 320 * 200; ++i) {
    const uint8_t* dac = &shown.dac[3 * shown.pixels[i]];
    for (int c = 0; c < 3; ++c) {
      // Mismatches are counted and reported once, as a wrong palette could otherwise fail up to
      // 192,000 comparisons.
      mismatches += rgb[3 * i + c] != Widen(dac[c]);
    }
  }
  EXPECT_EQ(mismatches, 0);
  // Known pixels: star 3 at virtual (400, 200) is white; the background of a
  // text cell is black.
  const uint8_t* star = &rgb[3 * (320 * (200 - 70) + (400 - 156))];
  EXPECT_EQ(star[0] + star[1] + star[2], 3 * 255);
  const uint8_t* cellCorner = &rgb[3 * (320 * (212 - 70) + 0)];
  EXPECT_EQ(cellCorner[0] | cellCorner[1], 0);
}

// An XBin of 80 x 22 cells with 16 colours and a font of its own, none of
// its attributes blinking.
struct LooksArt {
  std::vector<uint8_t> palette, font, cells, file;
  LooksArt() {
    for (int i = 0; i < 48; ++i) palette.push_back(static_cast<uint8_t>((i * 17 + 9) % 64));
    // 256 glyphs of 16 lines, one byte a line.
    for (int i = 0; i < 4096; ++i) font.push_back(static_cast<uint8_t>(i * 29 ^ (i >> 4)));
    for (int cell = 0; cell < 80 * 22; ++cell) {
      cells.push_back(static_cast<uint8_t>(cell * 7));
      // The background goes from 1 to 7 by row, which keeps bit 7 clear, and the foreground from 1
      // to 15 by cell. Cell 85, in row 1, gets background 2 and foreground 11: 2Bh.
      cells.push_back(static_cast<uint8_t>((cell / 80 % 7 + 1) << 4 | (cell % 15 + 1)));
    }
    // The XBin header: the signature, width and height as little-endian words, the font height,
    // and the flags for a palette and a font. The parts must follow in the order palette, font,
    // cells.
    file = {'X', 'B', 'I', 'N', 0x1A, 80, 0, 22, 0, 16, 0x03};
    for (const std::vector<uint8_t>* part : {&palette, &font, &cells}) file.insert(file.end(), part->begin(), part->end());
  }
};

TEST(RecordedFrames, AnEndScreensOwnPaletteAndFontAreRecorded) {
  if (app_test::BbsadPath().empty()) {
    GTEST_SKIP() << "BBSAD_BINARY_DIR is not set";
  }
  app_test::TempDirectory temp;
  const LooksArt art;
  std::filesystem::path file = temp.path() / "looks.xb";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the binary opens it.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(art.file.data()),
                                              static_cast<std::streamsize>(art.file.size()));
  std::filesystem::path dir = temp.path() / "frames";
  app_test::BinaryRun bbsad = app_test::RunBbsad(
      {"--headless", "--key-at", "0", "--end-screen", file.string(), "--record", dir.string()});
  ASSERT_EQ(bbsad.exitStatus, 0) << bbsad.standardError;
  std::filesystem::path last;
  // The frame numbers in the names are zero-padded, so the greatest path is the latest frame,
  // which shows the end screen.
  for (const auto& entry : std::filesystem::directory_iterator(dir)) last = std::max(last, entry.path());
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb = ReadRgb(last, width, height);
  // 80 cells of 9 dots by 25 rows of 16 lines. The art fills 22 of those rows, and only they are
  // compared.
  ASSERT_EQ(width, 720);
  ASSERT_EQ(height, 400);
  for (int row = 0; row < 22; ++row) {
    for (int column = 0; column < 80; ++column) {
      uint8_t character = art.cells[static_cast<size_t>(2 * (row * 80 + column))];
      uint8_t attribute = art.cells[static_cast<size_t>(2 * (row * 80 + column) + 1)];
      for (int line = 0; line < 16; ++line) {
        uint8_t bits = art.font[static_cast<size_t>(character * 16 + line)];
        // A glyph byte covers the first 8 of a cell's 9 dots, leftmost in bit 7; the ninth is not
        // compared.
        for (int x = 0; x < 8; ++x) {
          // A set bit takes the foreground in the low four bits of the attribute, a clear one the
          // background in the high four.
          int colour = (bits & (0x80 >> x)) ? attribute & 0x0F : attribute >> 4;
          const uint8_t* dot = &rgb[static_cast<size_t>(3 * ((row * 16 + line) * 720 + column * 9 + x))];
          for (int c = 0; c < 3; ++c) {
            ASSERT_EQ(dot[c], Widen(art.palette[static_cast<size_t>(3 * colour + c)]))
                << last.filename() << ": row " << row << ", column " << column << ", line " << line << ", dot " << x;
          }
        }
      }
    }
  }
}

}  // namespace
