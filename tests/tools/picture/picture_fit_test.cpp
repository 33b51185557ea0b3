// Fitting a picture to 640 x 200: the area filter (whole-factor enlargement
// repeats pixels, shrinking averages in linear light, soft edges blended over
// black), the three ways of scaling, and the text band kept clear.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/tools/picture_files.h"
#include "tools/picture/area_resample.h"
#include "tools/picture/fit.h"
#include "tools/picture/rules.h"

namespace {

using tools::FitOptions;
using tools::RgbaPicture;
using tools::Scaling;
using tools::TextBand;

// Steps through the bytes four at a time, one RGBA group per pixel, so alpha is set along with the
// colour; a new picture on its own would not be opaque.
RgbaPicture Filled(int width, int height, std::array<uint8_t, 4> rgba) {
  RgbaPicture picture(width, height);
  for (size_t i = 0; i < picture.pixels.size(); i += 4) {
    std::copy(rgba.begin(), rgba.end(), picture.pixels.begin() + static_cast<long>(i));
  }
  return picture;
}

// Copies the four bytes out, so that EXPECT_EQ compares the values, not two pointers, and prints
// all channels on a mismatch.
std::vector<uint8_t> PixelAt(const RgbaPicture& picture, int x, int y) {
  return std::vector<uint8_t>(picture.at(x, y), picture.at(x, y) + 4);
}

// At a whole factor every target pixel lies within a single source pixel, so its mean is that
// pixel itself. The match must be exact: a sample has to survive the trip to linear light and back
// unchanged. At factor 3, columns 3 to 5 all show source column 1.
TEST(AreaResample, WholeFactorEnlargementRepeatsEachPixel) {
  RgbaPicture art = test::FlatLogoPicture(20, 7);
  for (int factor : {2, 3, 5}) {
    RgbaPicture big = tools::ResampleArea(art, {0, 0, 20, 7}, 20 * factor, 7 * factor);
    for (int y = 0; y < big.height; ++y) {
      for (int x = 0; x < big.width; ++x) {
        ASSERT_EQ(PixelAt(big, x, y), PixelAt(art, x / factor, y / factor)) << factor << ": " << x << "," << y;
      }
    }
  }
}

TEST(AreaResample, ShrinkingAveragesInLinearLight) {
  // Black and white halves: the mean of linear light 0.5 is sRGB 188, not 128.
  RgbaPicture checks(2, 2);
  for (int i = 0; i < 4; ++i) {
    // Pixels 0 and 3 come out white, 1 and 2 black: a checkerboard with one white pixel in each
    // row and column.
    uint8_t v = i % 3 == 0 ? 255 : 0;
    std::array<uint8_t, 4> pixel = {v, v, v, 255};
    std::copy(pixel.begin(), pixel.end(), checks.pixels.begin() + 4 * i);
  }
  RgbaPicture one = tools::ResampleArea(checks, {0, 0, 2, 2}, 1, 1);
  EXPECT_EQ(PixelAt(one, 0, 0), (std::vector<uint8_t>{188, 188, 188, 255}));
  // Every source pixel counts: one red pixel in 16 tints the mean.
  RgbaPicture grey = Filled(4, 4, {100, 100, 100, 255});
  grey.at(3, 3)[0] = 255;
  // In linear light the mean of fifteen 100s and one 255 codes to about 118. Averaging the bytes
  // themselves would give just under 110, so the bound catches that mistake as well as a skipped
  // corner pixel.
  EXPECT_GT(tools::ResampleArea(grey, {0, 0, 4, 4}, 1, 1).at(0, 0)[0], 110);
}

// Partly transparent pixels are blended over black, the show's background;
// only alpha below 8 (of 255) leaves the background itself.
TEST(AreaResample, SoftEdgesAreBlendedOverBlack) {
  struct Case {
    uint8_t alpha;
    std::vector<uint8_t> expected;
  };
  // The blend scales the coded values, not linear light: alpha 128 turns 200 into 200 * 128 / 255
  // = 100, and alpha 64 turns 10 into 2.5, rounded up to 3. The result is opaque from alpha 8 up;
  // below that all four bytes are 0.
  for (const Case& c : {Case{255, {200, 40, 10, 255}}, Case{128, {100, 20, 5, 255}}, Case{64, {50, 10, 3, 255}},
                        Case{8, {6, 1, 0, 255}}, Case{7, {0, 0, 0, 0}}, Case{0, {0, 0, 0, 0}}}) {
    RgbaPicture picture = Filled(2, 1, {200, 40, 10, c.alpha});
    EXPECT_EQ(PixelAt(tools::ResampleArea(picture, {0, 0, 2, 1}, 2, 1), 1, 0), c.expected) << int{c.alpha};
  }
  // Shrunk, the covered share counts as alpha: one opaque pixel in four.
  RgbaPicture quarter(4, 1);
  std::array<uint8_t, 4> pixel = {200, 40, 10, 255};
  std::copy(pixel.begin(), pixel.end(), quarter.pixels.begin());
  // The transparent pixels must lower the coverage without darkening the colour a second time: the
  // mean colour stays 200, the share is a quarter, and 200 / 4 = 50.
  EXPECT_EQ(PixelAt(tools::ResampleArea(quarter, {0, 0, 4, 1}, 1, 1), 0, 0), (std::vector<uint8_t>{50, 10, 3, 255}));
}

// A white glow on transparency, as logo editors export it: its alpha falls
// from the middle outwards. Over black it keeps its gradient, not a flat
// white shape.
TEST(Fitting, AGlowKeepsItsGradientOverBlack) {
  RgbaPicture glow = Filled(101, 20, {255, 255, 255, 0});
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 101; ++x) {
      // Alpha is 255 in column 50 and loses 5 per column, down to 5 at both rims, which is under
      // the limit of 8.
      glow.at(x, y)[3] = static_cast<uint8_t>(255 - 5 * std::abs(x - 50));
    }
  }
  tools::FittedPicture fitted = tools::FitPicture(glow, {Scaling::None, std::nullopt, false});
  // Above any byte, so the first pixel passes the ordering check and counts as a level.
  int previous = 256;
  int levels = 0;
  for (int x = fitted.left + 50; x < fitted.left + 101; ++x) {
    const uint8_t* pixel = fitted.canvas.at(x, fitted.top + 10);
    // Background ranks below opaque black, so the falling order also holds where the glow ends.
    int level = pixel[3] == 0 ? -1 : pixel[0];
    ASSERT_LE(level, previous) << x;
    levels += level != previous;
    previous = level;
  }
  // The 51 columns from the middle to the rim have alphas 255, 250, ... 5, so nearly every one
  // should give a level of its own; the bound leaves room for a few that coincide.
  EXPECT_GE(levels, 45);
  EXPECT_EQ(previous, -1) << "the faint rim is the background";
}

// The placement is the part visible on the canvas, after any cropping, not the scaled size before
// it.
struct FitCase {
  std::string name;
  int width;
  int height;
  FitOptions options;
  int left, top, shownWidth, shownHeight;
  TextBand band;
};

void PrintTo(const FitCase& c, std::ostream* out) { *out << c.name; }

// Instances run under the name Picture/Fitting, so the plain TEST(Fitting, ...) cases stay a
// separate suite and need no parameter.
class Fitting : public testing::TestWithParam<FitCase> {};

TEST_P(Fitting, PlacesThePictureAndKeepsTheBandEmpty) {
  const FitCase& c = GetParam();
  tools::FittedPicture fitted = tools::FitPicture(Filled(c.width, c.height, {90, 160, 30, 255}), c.options);
  EXPECT_EQ(fitted.left, c.left);
  EXPECT_EQ(fitted.top, c.top);
  EXPECT_EQ(fitted.width, c.shownWidth);
  EXPECT_EQ(fitted.height, c.shownHeight);
  EXPECT_EQ(fitted.band, c.band);
  ASSERT_EQ(fitted.canvas.width, 640);
  ASSERT_EQ(fitted.canvas.height, 200);
  EXPECT_FALSE(tools::CoversTextBand(fitted.canvas));
  // Opaque exactly where the picture is, except in a cleared band.
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 640; ++x) {
      bool inside = x >= c.left && x < c.left + c.shownWidth && y >= c.top && y < c.top + c.shownHeight;
      // The right column belongs to the band, and the band has no lower limit here: it reaches the
      // last row.
      bool band = y >= tools::TextBandTop && x >= tools::TextBandLeft && x <= tools::TextBandRight;
      ASSERT_EQ(fitted.canvas.at(x, y)[3], inside && !band ? 255 : 0) << x << "," << y;
    }
  }
}

// Fields not named here, such as the box, keep their defaults.
FitOptions With(Scaling scaling, bool underText = false, std::optional<tools::Position> at = std::nullopt) {
  FitOptions options;
  options.scaling = scaling;
  options.underText = underText;
  options.at = at;
  return options;
}

// Fitting 1600 x 1200 into the 172 rows above the text gives 1600 * 172 / 1200 = 229 columns, and
// (640 - 229) / 2 = 205 on the left; under the text it has 200 rows and becomes 267 wide. A
// picture that misses the band is centred on all 200 rows: 2000 x 200 shrinks to 640 x 64 with its
// top at 68. A position may be negative: at (-10, 190) a 100 x 50 picture keeps 90 columns and 10
// rows. One wholly outside keeps its left of 700 but has size 0.
INSTANTIATE_TEST_SUITE_P(
    Picture, Fitting,
    testing::Values(
        FitCase{"PhotoAboveTheText", 1600, 1200, {}, 205, 0, 229, 172, TextBand::Above},
        FitCase{"PhotoUnderTheText", 1600, 1200, With(Scaling::Fit, true), 186, 0, 267, 200, TextBand::Cleared},
        FitCase{"WideBannerClearOfTheBand", 640, 100, {}, 0, 50, 640, 100, TextBand::Untouched},
        FitCase{"VeryWideShrunk", 2000, 200, {}, 0, 68, 640, 64, TextBand::Untouched},
        FitCase{"SmallEnlarged", 100, 50, {}, 148, 0, 344, 172, TextBand::Above},
        FitCase{"HalfSizeLogo", 320, 100, {}, 45, 0, 550, 172, TextBand::Above},
        FitCase{"FullSizeUnderText", 640, 200, With(Scaling::Fit, true), 0, 0, 640, 200, TextBand::Cleared},
        FitCase{"FillCoversTheRowsAbove", 300, 300, With(Scaling::Fill), 0, 0, 640, 172, TextBand::Above},
        FitCase{"FillUnderText", 300, 300, With(Scaling::Fill, true), 0, 0, 640, 200, TextBand::Cleared},
        FitCase{"UnscaledCentred", 100, 50, With(Scaling::None), 270, 75, 100, 50, TextBand::Untouched},
        FitCase{"UnscaledAtACorner", 100, 50, With(Scaling::None, false, tools::Position{-10, 190}), 0, 190, 90, 10,
                TextBand::Untouched},
        FitCase{"UnscaledTooLargeCropped", 800, 300, With(Scaling::None), 0, 0, 640, 172, TextBand::Above},
        FitCase{"UnscaledOutside", 100, 50, With(Scaling::None, false, tools::Position{700, 0}), 700, 0, 0, 0,
                TextBand::Untouched}),
    [](const auto& tested) { return tested.param.name; });

// The picture spans the full canvas, but its rows from 150 down are transparent. Were its size
// alone what counts, it would be shrunk to 172 rows and the pixel comparison would fail.
TEST(Fitting, TransparentPixelsOverTheBandDoNotCountAsCoveringIt) {
  RgbaPicture picture = Filled(640, 200, {0, 0, 0, 0});
  for (int y = 0; y < 150; ++y) {
    for (int x = 0; x < 640; ++x) {
      picture.at(x, y)[3] = 255;
    }
  }
  tools::FittedPicture fitted = tools::FitPicture(picture, {});
  EXPECT_EQ(fitted.band, TextBand::Untouched);
  EXPECT_EQ(fitted.canvas.pixels, picture.pixels) << "taken pixel for pixel";
}

TEST(Fitting, FillCropsTheMiddle) {
  // Left third red, middle green, right blue: covering 640 x 172 from a
  // 900 x 172 picture keeps the middle 640 columns.
  RgbaPicture bands(900, 172);
  for (int y = 0; y < 172; ++y) {
    for (int x = 0; x < 900; ++x) {
      uint8_t* pixel = bands.at(x, y);
      // Picks the channel by third: byte 0 is red, 1 green, 2 blue.
      pixel[x < 300 ? 0 : x < 600 ? 1 : 2] = 255;
      pixel[3] = 255;
    }
  }
  tools::FittedPicture fitted = tools::FitPicture(bands, With(Scaling::Fill));
  // The height already matches, so nothing is scaled and (900 - 640) / 2 = 130 columns go on each
  // side: canvas column x is source column x + 130. The three samples fall in red, blue and green.
  EXPECT_EQ(PixelAt(fitted.canvas, 0, 10), PixelAt(bands, 130, 10));
  EXPECT_EQ(PixelAt(fitted.canvas, 639, 10), PixelAt(bands, 769, 10));
  EXPECT_EQ(PixelAt(fitted.canvas, 320, 10), PixelAt(bands, 450, 10));
}

}  // namespace

namespace {

// The box limits the size, while centring still uses the whole canvas. 400 x 300 fits 100 x 50 as
// 67 x 50, with its top at (200 - 50) / 2 = 75. Fill then covers the box exactly and crops the
// rest, so column 269 is empty and 270 is the first opaque one.
TEST(Fitting, ASmallerBoxHoldsThePictureCentred) {
  RgbaPicture photo = Filled(400, 300, {90, 160, 30, 255});
  tools::FitOptions fit;
  fit.box = tools::Size{100, 50};
  tools::FittedPicture fitted = tools::FitPicture(photo, fit);
  EXPECT_EQ(fitted.width, 67);
  EXPECT_EQ(fitted.height, 50);
  EXPECT_EQ(fitted.left, (640 - 67) / 2);
  EXPECT_EQ(fitted.top, 75);
  fit.scaling = Scaling::Fill;
  fitted = tools::FitPicture(photo, fit);
  EXPECT_EQ(fitted.width, 100);
  EXPECT_EQ(fitted.height, 50);
  EXPECT_EQ(fitted.left, 270);
  EXPECT_EQ(fitted.canvas.at(269, 100)[3], 0);
  EXPECT_EQ(fitted.canvas.at(270, 100)[3], 255);
}

// Both sides must be whole numbers from 1 up to 640 and 200, limits included; spaces around the x
// are accepted.
TEST(Fitting, SizesAsTheOptionTakesThem) {
  struct Case {
    const char* text;
    int width, height;  // 0: refused
  };
  for (const Case& c : {Case{"320x100", 320, 100}, Case{"320 x 100", 320, 100}, Case{"640x200", 640, 200},
                        Case{"1x1", 1, 1}, Case{"641x10", 0, 0}, Case{"10x201", 0, 0}, Case{"0x10", 0, 0},
                        Case{"320", 0, 0}, Case{"x100", 0, 0}, Case{"-5x10", 0, 0}, Case{"3.5x10", 0, 0}}) {
    std::optional<tools::Size> size = tools::ParseSize(c.text);
    EXPECT_EQ(size.has_value(), c.width != 0) << c.text;
    // A wrongly refused size has already failed above; the guard keeps the empty optional from
    // being read.
    if (size) {
      EXPECT_EQ(size->width, c.width) << c.text;
      EXPECT_EQ(size->height, c.height) << c.text;
    }
  }
}

// A window of the resampling is the whole resampling's pixels there, and
// transparent elsewhere: inside, across an edge, outside, all of it.
TEST(AreaResample, AWindowIsTheWholeResamplingsPart) {
  const tools::RgbaPicture source = test::PhotoLikePicture(900, 500, 8);
  // The fractional edges make target pixels share source pixels, so a window that began its
  // weights at its own corner would differ from the whole.
  const tools::SourceArea area{30.5, 10, 800.25, 470};
  const tools::RgbaPicture whole = tools::ResampleArea(source, area, 317, 173);
  // In order: inside; over the right and bottom edges (250 + 100 > 317, 150 + 60 > 173); over the
  // top left corner; outside; the full output.
  const tools::OutputWindow windows[] = {{20, 30, 100, 40}, {250, 150, 100, 60}, {-10, -5, 30, 20},
                                         {400, 10, 20, 20}, {0, 0, 317, 173}};
  for (const tools::OutputWindow& window : windows) {
    SCOPED_TRACE(std::to_string(window.left) + "," + std::to_string(window.top));
    const tools::RgbaPicture part = tools::ResampleArea(source, area, 317, 173, window);
    // The result keeps the full output size; the window limits which pixels are filled, so both
    // pictures share coordinates.
    ASSERT_EQ(part.width, 317);
    ASSERT_EQ(part.height, 173);
    for (int y = 0; y < 173; ++y) {
      for (int x = 0; x < 317; ++x) {
        const bool inside = x >= window.left && x < window.left + window.width && y >= window.top &&
                            y < window.top + window.height;
        const uint8_t* got = part.at(x, y);
        const uint8_t* want = whole.at(x, y);
        if (inside) {
          ASSERT_TRUE(std::equal(got, got + 4, want)) << x << "," << y;
        } else {
          // Outside the window only alpha is pinned down; the colour bytes there are left open.
          ASSERT_EQ(got[3], 0) << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
