// The window's picture geometry: the 4:3 letterbox, the nearest-neighbour
// scaler used when there is no GPU, and its drawing of changed pixels only.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "app/window/changed_pixels_scaler.h"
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
      {320, 200, 400, 300},  // one or two columns a pixel
      {320, 200, 1920, 1440},  // full screen: six columns a pixel
      {720, 400, 1000, 750},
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

// A palette picture whose neighbouring pixels, across and down, never share
// an index, and a palette of distinct colours.
std::vector<uint8_t> IndexedPicture(int width, int height) {
  std::vector<uint8_t> indices(size_t(width) * size_t(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) indices[size_t(y) * size_t(width) + size_t(x)] = uint8_t(x + 7 * y);
  }
  return indices;
}

Palette DistinctPalette() {
  Palette palette;
  for (size_t entry = 0; entry < palette.size(); ++entry) palette[entry] = uint32_t(0x10000 * entry + 3);
  return palette;
}

// The same picture drawn whole from its colours.
void DrawWhole(const std::vector<uint8_t>& indices, const Palette& palette, int width, int height,
               const PixelBuffer& out) {
  std::vector<uint32_t> colours(indices.size());
  for (size_t dot = 0; dot < indices.size(); ++dot) colours[dot] = palette[indices[dot]];
  NearestScaler().Scale(colours.data(), width, height, out);
}

// A changed picture drawn over the one before must leave the buffer as
// drawing it whole does, and every pixel it changed must lie in a
// rectangle it hands back.
TEST(ChangedPixelsScaler, LeavesThePictureDrawnWholeAndNamesEveryPixelItChanged) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> changed;  // source pixels (x, y) given a new index
    int paletteEntry = -1;                     // an entry given a new colour
  };
  const Case cases[] = {
      {"nothing", {}},
      {"one pixel in the middle", {{160, 100}}},
      {"the corners", {{0, 0}, {319, 0}, {0, 199}, {319, 199}}},
      {"pixels three apart, drawn as one run", {{10, 5}, {13, 5}, {16, 5}}},
      {"pixels far apart in a row", {{2, 7}, {150, 7}, {317, 7}}},
      {"a whole row", [] {
         std::vector<std::pair<int, int>> row;
         for (int x = 0; x < 320; ++x) row.push_back({x, 42});
         return row;
       }()},
      {"every other pixel of two rows", [] {
         std::vector<std::pair<int, int>> rows;
         for (int x = 0; x < 320; x += 2) rows.insert(rows.end(), {{x, 90}, {x + 1, 91}});
         return rows;
       }()},
      {"one palette entry", {}, 77},
      {"a palette entry and a pixel", {{300, 150}}, 3},
  };
  const std::pair<int, int> sizes[] = {{960, 720}, {400, 300}, {100, 75}, {1920, 1440}};
  for (const auto& [width, height] : sizes) {
    const int pitchPixels = width + 5;
    std::vector<uint32_t> out(size_t(pitchPixels) * size_t(height), 0xDEADBEEF);
    std::vector<uint32_t> whole(out.size(), 0xDEADBEEF);
    const PixelBuffer buffer{out.data(), width, height, int(pitchPixels * sizeof(uint32_t))};
    const PixelBuffer wholeBuffer{whole.data(), width, height, buffer.pitch};
    std::vector<uint8_t> source = IndexedPicture(320, 200);
    Palette palette = DistinctPalette();
    ChangedPixelsScaler scaler;
    const std::vector<SDL_Rect> first = scaler.Draw(source.data(), palette, 320, 200, buffer);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(first[0].x == 0 && first[0].y == 0 && first[0].w == width && first[0].h == height);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << width << "x" << height << ": " << c.name);
      for (const auto& [x, y] : c.changed) {
        uint8_t& index = source[size_t(y) * 320 + size_t(x)];
        index = uint8_t(index + 128);
      }
      if (c.paletteEntry >= 0) palette[size_t(c.paletteEntry)] ^= 0xFF;
      const std::vector<uint32_t> before = out;
      const std::vector<SDL_Rect> written = scaler.Draw(source.data(), palette, 320, 200, buffer);
      DrawWhole(source, palette, 320, 200, wholeBuffer);
      ASSERT_EQ(out, whole);
      if (c.changed.empty() && c.paletteEntry < 0) {
        EXPECT_TRUE(written.empty());
      }
      for (const SDL_Rect& rect : written) {
        EXPECT_TRUE(rect.x >= 0 && rect.y >= 0 && rect.w > 0 && rect.h > 0 &&
                    rect.x + rect.w <= width && rect.y + rect.h <= height);
      }
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          const size_t at = size_t(y) * size_t(pitchPixels) + size_t(x);
          if (out[at] == before[at]) continue;
          const bool named = std::any_of(written.begin(), written.end(), [&](const SDL_Rect& r) {
            return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
          });
          ASSERT_TRUE(named) << "pixel " << x << "," << y << " changed outside every rectangle";
        }
      }
    }
  }
}

// After Forget, or at a new size, the next picture is drawn whole.
TEST(ChangedPixelsScaler, DrawsWholeAfterForgetOrANewSize) {
  const std::vector<uint8_t> source = IndexedPicture(320, 200);
  const Palette palette = DistinctPalette();
  std::vector<uint32_t> out(960 * 720, 0);
  const PixelBuffer large{out.data(), 960, 720, 960 * 4};
  ChangedPixelsScaler scaler;
  scaler.Draw(source.data(), palette, 320, 200, large);
  EXPECT_TRUE(scaler.Draw(source.data(), palette, 320, 200, large).empty());
  std::fill(out.begin(), out.end(), 0);  // the buffer lost, as after an expose
  scaler.Forget();
  const std::vector<SDL_Rect> again = scaler.Draw(source.data(), palette, 320, 200, large);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].w * again[0].h, 960 * 720);
  EXPECT_EQ(out[size_t(719) * 960 + 959], palette[uint8_t(319 + 7 * 199)]);
  const std::vector<SDL_Rect> smaller =
      scaler.Draw(source.data(), palette, 320, 200, {out.data(), 640, 480, 640 * 4});
  ASSERT_EQ(smaller.size(), 1u);
  EXPECT_EQ(smaller[0].w * smaller[0].h, 640 * 480);
}

}  // namespace
}  // namespace app
