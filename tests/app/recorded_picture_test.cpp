// The sizes --record and --scale give recorded pictures, and the nearest-
// neighbour scaling that keeps every adapter pixel a sharp block.
#include "app/frames/recorded_picture.h"

#include <gtest/gtest.h>

#include <memory>

#include "front/text/text_renderer.h"

namespace app {
namespace {

TEST(RecordedPictureSize, DirectoriesKeepNativeSizesUnlessScaledFilesHaveOne) {
  struct Case {
    RecordFormat format;
    std::optional<int> scale;
    PictureSize graphics, text;
  };
  // Without a scale a directory keeps each mode's own size, while a file uses 960 by 720. Scale n
  // gives 320n by 240n for graphics, so 8 gives 2560 by 1920; a directory's text frames become
  // 720n by 540n. A file has the same size in both columns, since all its frames must share one.
  const Case cases[] = {
      {RecordFormat::PngDirectory, std::nullopt, {320, 200}, {720, 400}},
      {RecordFormat::PngDirectory, 1, {320, 240}, {720, 540}},
      {RecordFormat::PngDirectory, 2, {640, 480}, {1440, 1080}},
      {RecordFormat::Gif, std::nullopt, {960, 720}, {960, 720}},
      {RecordFormat::Gif, 1, {320, 240}, {320, 240}},
      {RecordFormat::Mp4, std::nullopt, {960, 720}, {960, 720}},
      {RecordFormat::Webm, 8, {2560, 1920}, {2560, 1920}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.format) << " x" << c.scale.value_or(0));
    EXPECT_EQ(RecordedPictureSize(c.format, c.scale, false), c.graphics);
    EXPECT_EQ(RecordedPictureSize(c.format, c.scale, true), c.text);
  }
}

TEST(ScalePicture, EveryDotShowsTheSourceDotItCovers) {
  struct Case {
    int sourceWidth, sourceHeight;
    PictureSize size;
  };
  const Case cases[] = {{320, 200, {960, 720}}, {720, 400, {960, 720}}, {320, 200, {320, 240}},
                        {720, 400, {1440, 1080}}, {320, 200, {2560, 1920}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sourceWidth << "x" << c.sourceHeight << " to "
                                    << c.size.width << "x" << c.size.height);
    // Dot (x, y) holds a value from both, so that a wrong row or column shows.
    std::vector<uint8_t> source(size_t(c.sourceWidth) * size_t(c.sourceHeight));
    for (int y = 0; y < c.sourceHeight; ++y) {
      for (int x = 0; x < c.sourceWidth; ++x) {
        // The sum wraps at 256, but steps of 7 and 13 still make direct neighbours in a row or a
        // column differ.
        source[size_t(y) * size_t(c.sourceWidth) + size_t(x)] = uint8_t(x * 7 + y * 13);
      }
    }
    std::vector<uint8_t> out;
    const front::PictureView scaled =
        ScalePicture({c.sourceWidth, c.sourceHeight, source.data()}, c.size, out);
    ASSERT_EQ(scaled.width, c.size.width);
    ASSERT_EQ(scaled.height, c.size.height);
    ASSERT_EQ(out.size(), size_t(c.size.width) * size_t(c.size.height));
    for (int y = 0; y < c.size.height; ++y) {
      // Integer division rounds down, which fixes the block sizes when the ratio is not whole.
      // With 200 rows on 720, output rows 0 to 3 show source row 0 (3 * 200 / 720 = 0) and row 4
      // is the first to show row 1, so blocks are three or four rows high.
      const int sourceY = y * c.sourceHeight / c.size.height;
      for (int x = 0; x < c.size.width; ++x) {
        const int sourceX = x * c.sourceWidth / c.size.width;
        ASSERT_EQ(scaled.dacEntries[size_t(y) * size_t(c.size.width) + size_t(x)],
                  uint8_t(sourceX * 7 + sourceY * 13))
            << x << "," << y;
      }
    }
  }
}

TEST(RecordedPicture, TextFramesAreFittedIntoTheFilesGraphicsSize) {
  auto frame = std::make_unique<pc::Frame>();
  frame->mode = pc::DisplayMode::Text03h;
  for (size_t cell = 0; cell < 2000; ++cell) {
    frame->text[cell * 2] = 0xDB;  // full block
    // A full block covers its cell with the foreground colour, so the low four bits of the
    // attribute decide every dot.
    frame->text[cell * 2 + 1] = cell == 0 ? 0x0C : 0x01;  // bright red, then blue
  }
  // At scale 1 the file's pictures are 320 by 240, so the 720 by 400 text picture has to shrink in
  // both directions.
  RecordedPicture file(RecordFormat::Gif, 1);
  const front::PictureView view = file.Compose(*frame, 1);
  EXPECT_EQ(view.width, 320);
  EXPECT_EQ(view.height, 240);
  // The picture holds DAC entry numbers, not text colours: the palette registers lead colour 0Ch
  // to entry 3Ch, while colour 1 is entry 1.
  EXPECT_EQ(view.dacEntries[0], 0x3C);  // cell 0's red: DAC entry 3Ch
  EXPECT_EQ(view.dacEntries[319], 0x01);

  // The same text frame without a scale is not fitted to anything and keeps the text picture's own
  // size.
  RecordedPicture directory(RecordFormat::PngDirectory, std::nullopt);
  const front::PictureView native = directory.Compose(*frame, 1);
  EXPECT_EQ(native.width, front::TextPictureWidth);
  EXPECT_EQ(native.height, front::TextPictureHeight);
}

}  // namespace
}  // namespace app
