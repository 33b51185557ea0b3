// What bbsad --headless --record writes is what the display showed: the
// recorded PNG of a frame with the logo, stars and a page in view against
// the same frame composed in-process.
#include <png.h>

#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/run_binary.h"
#include "tests/support/temp_directory.h"
#include "tests/program/show_run.h"

namespace {

std::vector<uint8_t> ReadRgb(const std::filesystem::path& path, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  std::vector<uint8_t> rgb;
  if (png_image_begin_read_from_file(&image, path.c_str())) {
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

uint8_t Widen(uint8_t component) {
  return static_cast<uint8_t>(component << 2 | component >> 4);
}

TEST(RecordedFrames, PngEqualsTheComposedFrameThroughItsPalette) {
  if (app_test::BbsadPath().empty()) {
    GTEST_SKIP() << "BBSAD_BINARY_DIR is not set";
  }
  // Loop frame 156: position 156, top row 70, the text lines fully in view.
  test::ShowRun probe = test::RunWholeShow({{}, 40, false, {}});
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

}  // namespace
