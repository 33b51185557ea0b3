// The window's picture geometry: the 4:3 letterbox and the nearest-neighbour
// scaler used when there is no GPU.
#include <gtest/gtest.h>

#include <vector>

#include "app/window/nearest_scaler.h"
#include "app/window/sdl_display.h"

namespace app {
namespace {

TEST(Letterbox, KeepsFourToThreeCentred) {
  struct Case {
    int width, height;
    SDL_Rect expected;
  };
  const Case cases[] = {
      {960, 720, {0, 0, 960, 720}},      // the default window: no bars
      {1200, 500, {267, 0, 666, 500}},   // wide: bars left and right
      {640, 1000, {0, 260, 640, 480}},   // tall: bars above and below
      {1, 1, {0, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    const SDL_Rect rect = LetterboxFor(c.width, c.height);
    EXPECT_EQ(rect.x, c.expected.x);
    EXPECT_EQ(rect.y, c.expected.y);
    EXPECT_EQ(rect.w, c.expected.w);
    EXPECT_EQ(rect.h, c.expected.h);
  }
}

// Source pixel (x, y) has the value 1000 y + x, so every output pixel names
// the source pixel it shows.
std::vector<uint32_t> NumberedPicture(int width, int height) {
  std::vector<uint32_t> pixels(size_t(width) * size_t(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels[size_t(y) * size_t(width) + size_t(x)] = uint32_t(1000 * y + x);
  }
  return pixels;
}

TEST(NearestScaler, EveryOutputPixelShowsTheNearestSourcePixelBelowIt) {
  struct Case {
    int sourceWidth, sourceHeight, width, height;
  };
  const Case cases[] = {
      {320, 200, 960, 720},  // the default window: 3 x 3.6
      {720, 400, 960, 720},  // text: 1.33 x 1.8
      {320, 200, 666, 500},
      {320, 200, 100, 75},   // smaller than the source
  };
  NearestScaler scaler;  // one scaler for all sizes, as the window keeps one
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sourceWidth << "x" << c.sourceHeight << " to " << c.width
                                    << "x" << c.height);
    const std::vector<uint32_t> source = NumberedPicture(c.sourceWidth, c.sourceHeight);
    const int pitchPixels = c.width + 3;  // rows need not be packed
    std::vector<uint32_t> out(size_t(pitchPixels) * size_t(c.height), 0xDEADBEEF);
    scaler.Scale(source.data(), c.sourceWidth, c.sourceHeight,
                 {out.data(), c.width, c.height, int(pitchPixels * sizeof(uint32_t))});
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < pitchPixels; ++x) {
        const uint32_t shown = out[size_t(y) * size_t(pitchPixels) + size_t(x)];
        if (x >= c.width) {
          ASSERT_EQ(shown, 0xDEADBEEFu) << "wrote past the row at " << x << "," << y;
          continue;
        }
        const uint32_t expected = uint32_t(1000 * (y * c.sourceHeight / c.height) + x * c.sourceWidth / c.width);
        ASSERT_EQ(shown, expected) << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace app
