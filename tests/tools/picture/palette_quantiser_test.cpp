// Choosing the palette and giving pixels their colours: few colours are kept
// exactly, many are reduced to N 6-bit colours with an error that falls as N
// grows, dithering keeps the local mean, smoothing lengthens runs, and the
// colours that stand alone most get the one-byte entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "tests/tools/picture_files.h"
#include "tools/picture/colour/mapping.h"
#include "tools/picture/colour/smoothing.h"
#include "tools/picture/palette_order.h"
#include "tools/picture/colour/palette_quantiser.h"
#include "tools/picture/encoder.h"
#include "tools/picture/rendering.h"
#include "tools/picture/rules.h"

namespace {

using tools::RgbaPicture;
using tools::SixBitColour;

// 640 x 200 of the photo-like picture.
RgbaPicture Photo() {
  return test::PhotoLikePicture(640, 200, 11);
}

TEST(SixBitColours, TheNearestWideningIsChosen) {
  for (int eight = 0; eight < 256; ++eight) {
    uint8_t six = tools::NearestSixBits(static_cast<uint8_t>(eight));
    ASSERT_LE(six, 63);
    for (int other = 0; other < 64; ++other) {
      ASSERT_LE(std::abs(tools::WidenSixBits(six) - eight),
                std::abs(tools::WidenSixBits(static_cast<uint8_t>(other)) - eight))
          << eight;
    }
  }
  EXPECT_EQ(tools::NearestSixBits(255), 63);
  EXPECT_EQ(tools::NearestSixBits(0), 0);
  EXPECT_EQ(tools::NearestSixBits(130), 32);
}

TEST(PaletteQuantiser, FewColoursAreKeptExactly) {
  RgbaPicture picture(64, 8);
  const std::vector<SixBitColour> colours = {{0, 0, 0}, {63, 63, 63}, {10, 20, 30}, {63, 0, 0}, {1, 1, 1}};
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 64; ++x) {
      const SixBitColour& c = colours[static_cast<size_t>((x + y) % colours.size())];
      uint8_t* pixel = picture.at(x, y);
      pixel[0] = tools::WidenSixBits(c.r);
      pixel[1] = tools::WidenSixBits(c.g);
      pixel[2] = tools::WidenSixBits(c.b);
      pixel[3] = 255;
    }
  }
  std::vector<SixBitColour> palette = tools::QuantisePalette(tools::GatherColours(picture), 248);
  ASSERT_EQ(palette.size(), colours.size());
  for (const SixBitColour& c : colours) {
    EXPECT_NE(std::find(palette.begin(), palette.end(), c), palette.end()) << int(c.r) << "," << int(c.g);
  }
  tools::ColourNumbers numbers = tools::MapColours(picture, palette, false);
  EXPECT_EQ(tools::MeanColourError(picture, numbers, palette), 0.0);
}

TEST(PaletteQuantiser, ManyColoursBecomeAtMostNWithFallingError) {
  RgbaPicture photo = Photo();
  std::vector<tools::ColourSample> samples = tools::GatherColours(photo);
  ASSERT_GT(samples.size(), 1000u);
  double previous = 1;
  for (int colours : {4, 16, 64, 248}) {
    std::vector<SixBitColour> palette = tools::QuantisePalette(samples, colours);
    EXPECT_LE(palette.size(), static_cast<size_t>(colours));
    EXPECT_GE(palette.size(), static_cast<size_t>(colours) * 9 / 10) << "colours are not wasted";
    for (const SixBitColour& c : palette) {
      ASSERT_LE(std::max({c.r, c.g, c.b}), 63);
    }
    double error = tools::MeanColourError(photo, tools::MapColours(photo, palette, false), palette);
    EXPECT_LT(error, previous) << colours;
    previous = error;
  }
  // 248 colours of 6 bits: hardly more than the 6-bit grid itself costs.
  EXPECT_LT(previous, 0.012);
}

TEST(ColourMapping, DitheringKeepsTheLocalMean) {
  // A soft grey ramp with 4 colours: plain mapping makes bands, dithering
  // keeps the mean of each 8 x 8 patch close to the original's.
  RgbaPicture ramp(256, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 256; ++x) {
      uint8_t* pixel = ramp.at(x, y);
      pixel[0] = pixel[1] = pixel[2] = static_cast<uint8_t>(x);
      pixel[3] = 255;
    }
  }
  std::vector<SixBitColour> palette = tools::QuantisePalette(tools::GatherColours(ramp), 4);
  auto patchError = [&](bool dither) {
    tools::ColourNumbers numbers = tools::MapColours(ramp, palette, dither);
    double total = 0;
    for (int py = 0; py < 64; py += 8) {
      for (int px = 0; px < 256; px += 8) {
        double want = 0;
        double got = 0;
        for (int y = py; y < py + 8; ++y) {
          for (int x = px; x < px + 8; ++x) {
            want += tools::LinearOfSrgb(ramp.at(x, y)[0]);
            got += tools::LinearOfSrgb(tools::WidenSixBits(palette[numbers[static_cast<size_t>(y * 256 + x)] - 1u].r));
          }
        }
        total += std::abs(want - got) / 64;
      }
    }
    return total;
  };
  EXPECT_LT(patchError(true), patchError(false) / 2);
}

TEST(ColourMapping, TransparentPixelsAreColourZeroOpaqueBlackIsNot) {
  RgbaPicture picture(4, 1);
  std::array<uint8_t, 16> pixels = {0, 0, 0, 255, 0, 0, 0, 0, 250, 250, 250, 255, 9, 9, 9, 127};
  std::copy(pixels.begin(), pixels.end(), picture.pixels.begin());
  std::vector<SixBitColour> palette = tools::QuantisePalette(tools::GatherColours(picture), 248);
  for (bool dither : {false, true}) {
    tools::ColourNumbers numbers = tools::MapColours(picture, palette, dither);
    ASSERT_NE(numbers[0], 0);
    EXPECT_EQ(palette[numbers[0] - 1u], (SixBitColour{0, 0, 0}));
    EXPECT_EQ(numbers[1], 0);
    EXPECT_NE(numbers[2], 0);
    EXPECT_EQ(numbers[3], 0) << "alpha 127 is below one half";
  }
}

TEST(ColourSmoothing, LoneSpecksOfACloseColourGoOthersStay) {
  const std::vector<SixBitColour> palette = {{20, 20, 20}, {21, 20, 20}, {63, 0, 0}};
  tools::ColourNumbers numbers(9 * 9, 1);
  numbers[4 * 9 + 4] = 2;  // a close speck in the middle
  numbers[2 * 9 + 6] = 3;  // a far one
  numbers[6 * 9 + 2] = 0;  // a hole
  for (int level = 0; level <= tools::MostSmoothing; ++level) {
    tools::ColourNumbers smoothed = numbers;
    tools::SmoothColours(smoothed, 9, 9, palette, level);
    EXPECT_EQ(smoothed[4 * 9 + 4], level == 0 ? 2 : 1) << level;
    EXPECT_EQ(smoothed[2 * 9 + 6], 3) << level;
    EXPECT_EQ(smoothed[6 * 9 + 2], 0) << level;
  }
}

TEST(PaletteOrder, FixedEntriesKeptLoneColoursGetOneByteEntries) {
  // 248 colours; colour number k stands alone in plane rows as often as k
  // is large, so the highest numbers must get the entries up to 192.
  std::vector<SixBitColour> palette;
  for (int k = 0; k < 248; ++k) {
    palette.push_back({static_cast<uint8_t>(k % 64), static_cast<uint8_t>(k / 64), 7});
  }
  tools::ColourNumbers numbers(640 * 200, 1);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 640; x += 8) {
      int k = 1 + (x / 8 + y * 80) % 248;
      if ((x / 8 + y) % 248 < k) {
        numbers[static_cast<size_t>(y * 640 + x)] = static_cast<uint8_t>(k);
      }
    }
  }
  for (int y = tools::TextBandTop; y < 200; ++y) {
    std::fill(&numbers[static_cast<size_t>(y * 640)], &numbers[static_cast<size_t>(y * 640 + 640)], 0);
  }
  tools::IndexedPicture picture = tools::AssignEntries(numbers, palette);
  EXPECT_FALSE(tools::CheckPictureRules(picture).has_value()) << "fixed entries, 6-bit components";
  for (size_t i = 0; i < numbers.size(); ++i) {
    ASSERT_EQ(picture.pixels[i] == 0, numbers[i] == 0) << i;
    if (numbers[i] == 0) {
      continue;
    }
    const SixBitColour& colour = palette[numbers[i] - 1u];
    const uint8_t* entry = &picture.palette[3u * picture.pixels[i]];
    ASSERT_EQ(SixBitColour({entry[0], entry[1], entry[2]}), colour) << i;
  }
  // The order costs less than putting the colours in entries by number.
  tools::IndexedPicture plain = picture;
  for (size_t i = 0; i < numbers.size(); ++i) {
    plain.pixels[i] = numbers[i] == 0 ? 0 : tools::FreeEntries()[numbers[i] - 1u];
  }
  EXPECT_LT(tools::EncodePictureBlock(picture).value().size(), tools::EncodePictureBlock(plain).value().size());
  EXPECT_EQ(tools::FreeEntries().size(), 248u);
  EXPECT_EQ(tools::FreeEntries()[187], 192);
}

// Canvases whose palettes and renderings are made many times over: a photo,
// a flat logo, one of a few colours and one with a transparent border.
std::vector<RgbaPicture> ReusedPictures() {
  RgbaPicture few(640, 200);
  for (int y = 0; y < few.height; ++y) {
    for (int x = 0; x < few.width; ++x) {
      uint8_t* pixel = few.at(x, y);
      pixel[0] = static_cast<uint8_t>((x / 40) * 36);
      pixel[1] = static_cast<uint8_t>((y / 50) * 200);
      pixel[2] = 90;
      pixel[3] = 0xFF;
    }
  }
  RgbaPicture bordered = test::PhotoLikePicture(640, 200, 3);
  for (int y = 0; y < bordered.height; ++y) {
    for (int x = 0; x < bordered.width; ++x) {
      if (x < 100 || x >= 540 || y < 20 || y >= tools::TextBandTop) {
        bordered.at(x, y)[3] = 0;
      }
    }
  }
  return {Photo(), test::FlatLogoPicture(640, 200), few, bordered};
}

// One quantiser asked for counts in any order gives what a quantiser of its
// own gives for each: the splits made for a larger count, replayed for a
// smaller, are the smaller count's.
TEST(PaletteQuantiser, ReusedSplitsGiveEachCountsOwnPalette) {
  for (const RgbaPicture& picture : ReusedPictures()) {
    std::vector<tools::ColourSample> samples = tools::GatherColours(picture);
    tools::PaletteQuantiser reused(samples);
    for (int colours : {124, 62, 93, 1, 248, 2, 200, 124, 7, 3}) {
      SCOPED_TRACE(std::to_string(samples.size()) + " samples, " + std::to_string(colours) + " colours");
      std::vector<SixBitColour> own = tools::PaletteQuantiser(samples).Palette(colours);
      ASSERT_FALSE(own.empty());
      EXPECT_EQ(reused.Palette(colours), own);
    }
  }
}

// A renderer that keeps its palettes and mappings between renderings gives,
// for each choice in any order, the block and picture of a fresh one.
TEST(PaletteQuantiser, ARendererKeepingItsWorkRendersAsAFreshOne) {
  const tools::RenderingChoice choices[] = {{248, false, 0}, {124, false, 2}, {124, false, 0}, {62, true, 0},
                                            {124, false, 1}, {1, false, 2},   {62, false, 0}, {248, true, 0}};
  for (const RgbaPicture& picture : ReusedPictures()) {
    tools::Renderer reused(picture);
    for (const tools::RenderingChoice& choice : choices) {
      SCOPED_TRACE(std::to_string(choice.colours) + " colours, dithered " + std::to_string(choice.dithered) +
                   ", smoothing " + std::to_string(choice.smoothing));
      tools::Renderer fresh(picture);
      tools::Rendering want = fresh.Render(choice);
      tools::Rendering got = reused.Render(choice);
      // And as the steps make it one by one.
      std::vector<SixBitColour> palette = tools::QuantisePalette(
          tools::GatherColours(picture), std::min(choice.colours, fresh.DistinctColours()));
      tools::ColourNumbers numbers = tools::MapColours(picture, palette, choice.dithered);
      tools::SmoothColours(numbers, picture.width, picture.height, palette, choice.smoothing);
      EXPECT_EQ(tools::CodePictureBlock(tools::AssignEntries(numbers, palette)), want.block);
      EXPECT_EQ(got.block, want.block);
      EXPECT_EQ(got.picture.pixels, want.picture.pixels);
      EXPECT_EQ(got.coloursUsed, want.coloursUsed);
      EXPECT_EQ(got.error, want.error);
    }
  }
}

}  // namespace
