// The readers over the forms people have: PNG of every colour type and bit
// depth, interlaced, with tRNS or alpha; JPEG baseline, progressive and
// greyscale; GIF plain, interlaced, transparent, with a local table, placed
// on a larger screen; BMP of 1 to 32 bits, bottom-up and top-down; and the
// files they refuse with one line: cut short, damaged, too large.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "tests/tools/picture_files.h"
#include "tests/tools/png_writer.h"
#include "tools/picture/colour/oklab.h"
#include "tools/picture/fit.h"
#include "tools/picture/read/readers.h"
#include "tools/picture/rules.h"

namespace {

using tools::Bytes;
using tools::RgbaPicture;

// Odd sizes on purpose of the row layouts: 13 samples of 1, 2 or 4 bits end inside a byte, and a
// 24-bit BMP row of 39 bytes needs one byte of padding. A reader that forgets either shifts the
// rows below.
constexpr int Width = 13;
constexpr int Height = 7;

// A small picture of distinct flat colours; where `holes`, a few pixels are
// transparent.
RgbaPicture Pattern(bool holes = false, int colours = 6) {
  RgbaPicture picture(Width, Height);
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      // The colours run in bands three pixels wide that move with each row, so swapped rows or
      // columns change the picture. Up to seven colours fit the formulas below: with k = 6 red is
      // 240, with k = 7 it would be 280 and wrap.
      int k = (x / 3 + y) % colours;
      uint8_t* pixel = picture.at(x, y);
      pixel[0] = static_cast<uint8_t>(40 * k);
      pixel[1] = static_cast<uint8_t>(255 - 30 * k);
      pixel[2] = static_cast<uint8_t>(k % 2 == 0 ? 20 : 220);
      // A hole keeps its colour and loses just its alpha. The 32-bit BMP test compares those
      // hidden colour bytes as well; the GIF test does not.
      pixel[3] = holes && (x + y) % 5 == 0 ? 0 : 255;
    }
  }
  return picture;
}

// Opened as binary and copied byte for byte. A file that cannot be opened is recorded by name and
// gives no bytes, so the reader's refusal that follows is a result of it.
Bytes FileFromTree(const std::string& name) {
  std::ifstream in(std::string("tests/tools/picture/pictures/") + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The level of pixel (x, y) in a greyscale or indexed PNG of `bits` bits.
int Level(int x, int y, int bits) {
  // The steps 5 and 3 are not multiples of 2, 4, 16 or 256, so neighbours across and down differ
  // at the depths used. At 8 bits the largest level is 12 * 5 + 6 * 3 = 78.
  return (x * 5 + y * 3) % (1 << bits);
}

// The colour types are PNG's own numbers: 0 grey, 2 RGB, 3 indexed, 4 grey with alpha, 6 RGB with
// alpha.
struct PngForm {
  std::string name;
  int colourType;
  int bitDepth;
  bool interlaced = false;
};

void PrintTo(const PngForm& form, std::ostream* out) { *out << form.name; }

// Writes the form's samples for Level() and gives what the reader must make
// of them: levels widened to 8 bits, 16-bit samples of v * 257 read as v.
std::pair<Bytes, RgbaPicture> PngOfForm(const PngForm& form) {
  // Two things are built side by side: the packed rows for the file and, without any packing, the
  // picture they stand for. The reader is then checked against the second, not against the packing
  // code.
  test::PngLayout layout;
  layout.width = Width;
  layout.height = Height;
  layout.colourType = form.colourType;
  layout.bitDepth = form.bitDepth;
  layout.interlaced = form.interlaced;
  RgbaPicture expected(Width, Height);
  int samplesPerPixel = form.colourType == 0 || form.colourType == 3 ? 1
                        : form.colourType == 4                      ? 2
                        : form.colourType == 2                      ? 3
                                                                    : 4;
  // Forms of 16 bits use 8-bit levels too, so a sample of v * 257 holds v in both bytes and
  // narrowing it to 8 bits loses nothing.
  int levelBits = std::min(form.bitDepth, 8);
  if (form.colourType == 3) {
    for (int i = 0; i < (1 << form.bitDepth); ++i) {
      // Times 3 and times 7 wrap for the larger entries of an 8-bit palette. Green, 255 - i, still
      // tells all entries apart.
      layout.palette.push_back({static_cast<uint8_t>(i * 3), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7)});
    }
  }
  for (int y = 0; y < Height; ++y) {
    std::vector<uint32_t> samples;
    for (int x = 0; x < Width; ++x) {
      int level = Level(x, y, levelBits);
      // The division is exact at these depths: a step is 255 at 1 bit, 85 at 2 bits, 17 at 4 bits
      // and 1 at 8 bits. An indexed level is a palette index and is not widened.
      int eight = form.colourType == 3 ? level : level * 255 / ((1 << levelBits) - 1);
      uint8_t* pixel = expected.at(x, y);
      if (form.colourType == 3) {
        const auto& entry = layout.palette[static_cast<size_t>(level)];
        std::copy(entry.begin(), entry.end(), pixel);
        pixel[3] = 255;
        samples.push_back(static_cast<uint32_t>(level));
        continue;
      }
      uint8_t rgba[4] = {static_cast<uint8_t>(eight), static_cast<uint8_t>(eight), static_cast<uint8_t>(eight), 255};
      if (form.colourType == 2 || form.colourType == 6) {
        // Gives the three channels different formulas, so a reader that swaps red, green and blue
        // is caught.
        rgba[1] = static_cast<uint8_t>(255 - eight);
        rgba[2] = static_cast<uint8_t>(eight / 2);
      }
      if (form.colourType == 4 || form.colourType == 6) {
        rgba[3] = static_cast<uint8_t>(x % 3 == 0 ? 0 : 255);
      }
      std::copy(rgba, rgba + 4, pixel);
      int channelCount = samplesPerPixel;
      for (int c = 0; c < channelCount; ++c) {
        // In grey with alpha the second sample is the alpha, which sits at position 3 of rgba; in
        // the other types sample and position agree.
        int component = form.colourType == 4 && c == 1 ? 3 : c;
        // Below 8 bits just the grey forms arrive here, and the file must hold the raw level while
        // the expected picture holds the widened one. A 4-bit level 5 is packed as 5 and expected
        // as 85.
        uint32_t value = form.bitDepth < 8 ? static_cast<uint32_t>(level) : rgba[component];
        samples.push_back(form.bitDepth == 16 ? value * 257 : value);
      }
    }
    // Pack the samples big-endian at the form's depth.
    uint32_t accumulator = 0;
    int filled = 0;
    for (uint32_t sample : samples) {
      if (form.bitDepth == 16) {
        layout.rows.push_back(static_cast<uint8_t>(sample >> 8));
        layout.rows.push_back(static_cast<uint8_t>(sample));
      } else if (form.bitDepth == 8) {
        layout.rows.push_back(static_cast<uint8_t>(sample));
      } else {
        // The first sample ends up in the highest bits. Depths of 1, 2 and 4 divide 8, so filled
        // meets 8 exactly and no sample is split between bytes.
        accumulator = accumulator << form.bitDepth | sample;
        filled += form.bitDepth;
        if (filled == 8) {
          layout.rows.push_back(static_cast<uint8_t>(accumulator));
          accumulator = 0;
          filled = 0;
        }
      }
    }
    if (filled > 0) {
      // A row starts on a fresh byte, so the last one is filled up with zero bits from the right.
      // Thirteen 1-bit samples leave 5 over, which are shifted up by 3.
      layout.rows.push_back(static_cast<uint8_t>(accumulator << (8 - filled)));
    }
  }
  // The rows are handed over from top to bottom for interlaced forms as well; WritePng is given
  // the flag and has to reorder them.
  return {test::WritePng(layout), expected};
}

class PngForms : public testing::TestWithParam<PngForm> {};

TEST_P(PngForms, ReadAsTheirColoursAndAlpha) {
  auto [file, expected] = PngOfForm(GetParam());
  tools::Result<RgbaPicture> read = tools::ReadPicture(file);
  ASSERT_TRUE(read.ok()) << read.problem().rule;
  EXPECT_EQ(read.value().width, Width);
  EXPECT_EQ(read.value().height, Height);
  // PNG loses nothing, so the bytes must be equal, alpha and the colour under alpha 0 included.
  EXPECT_EQ(read.value().pixels, expected.pixels);
}

// A case gives name, colour type, bit depth and, where set, interlacing. The interlaced ones cover
// whole bytes, samples smaller than a byte and samples of two bytes, since reordering pixels
// differs between these.
INSTANTIATE_TEST_SUITE_P(
    Picture, PngForms,
    testing::Values(PngForm{"Grey1", 0, 1}, PngForm{"Grey2", 0, 2}, PngForm{"Grey4", 0, 4}, PngForm{"Grey8", 0, 8},
                    PngForm{"Grey16", 0, 16}, PngForm{"Rgb8", 2, 8}, PngForm{"Rgb16", 2, 16},
                    PngForm{"Indexed1", 3, 1}, PngForm{"Indexed2", 3, 2}, PngForm{"Indexed4", 3, 4},
                    PngForm{"Indexed8", 3, 8}, PngForm{"GreyAlpha8", 4, 8}, PngForm{"GreyAlpha16", 4, 16},
                    PngForm{"Rgba8", 6, 8}, PngForm{"Rgba16", 6, 16}, PngForm{"Rgba8Interlaced", 6, 8, true},
                    PngForm{"Indexed4Interlaced", 3, 4, true}, PngForm{"Grey16Interlaced", 0, 16, true}),
    [](const auto& tested) { return tested.param.name; });

TEST(PictureReaders, PngTransparencyChunkBecomesAlpha) {
  test::PngLayout indexed;
  indexed.width = 3;
  indexed.height = 1;
  indexed.palette = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
  // One alpha for each palette entry, in palette order. The 0x80 must arrive as 128, so partial
  // alpha is not rounded to on or off.
  indexed.paletteAlpha = {0xFF, 0x00, 0x80};
  indexed.rows = {0, 1, 2};
  tools::Result<RgbaPicture> read = tools::ReadPicture(test::WritePng(indexed));
  ASSERT_TRUE(read.ok()) << read.problem().rule;
  EXPECT_EQ(read.value().pixels, (std::vector<uint8_t>{10, 20, 30, 255, 40, 50, 60, 0, 70, 80, 90, 128}));

  test::PngLayout grey;
  grey.width = 3;
  grey.height = 1;
  grey.colourType = 0;
  grey.bitDepth = 4;
  // The transparent level is given as a 4-bit sample, before widening. Level 5 is read as grey 85
  // with alpha 0; comparing it after widening would miss it.
  grey.transparentGrey = 5;
  grey.rows = {0x50, 0xF0};  // 5, 0, 15
  read = tools::ReadPicture(test::WritePng(grey));
  ASSERT_TRUE(read.ok()) << read.problem().rule;
  EXPECT_EQ(read.value().pixels, (std::vector<uint8_t>{85, 85, 85, 0, 0, 0, 0, 255, 255, 255, 255, 255}));
}

double MeanDifference(const RgbaPicture& a, const RgbaPicture& b) {
  double total = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    // The bytes are promoted to int, so a negative difference does not wrap. Alpha is counted too:
    // where it is equal, a result of 4.0 means an average of 5.3 on the three colour channels.
    // Both pictures must have the same size and not be empty, which the caller asserts first.
    total += std::abs(a.pixels[i] - b.pixels[i]);
  }
  return total / static_cast<double>(a.pixels.size());
}

TEST(PictureReaders, JpegsBaselineProgressiveAndGrey) {
  RgbaPicture photo = test::PhotoLikePicture(96, 64, 3);
  struct Case {
    test::JpegKind kind;
    bool grey;
  };
  for (Case c : {Case{test::JpegKind::Baseline, false}, Case{test::JpegKind::Progressive, false},
                 Case{test::JpegKind::Greyscale, true}}) {
    // JPEG does not give back the exact pixels, so this test measures a mean difference where the
    // PNG, GIF and BMP tests compare bytes.
    tools::Result<RgbaPicture> read = tools::ReadPicture(test::JpegOf(photo, c.kind, 95));
    ASSERT_TRUE(read.ok()) << read.problem().rule;
    ASSERT_EQ(read.value().width, 96);
    ASSERT_EQ(read.value().height, 64);
    RgbaPicture expected = photo;
    // The condition includes c.grey, so the loop does nothing for the colour cases and their
    // expected picture stays the photo.
    for (size_t i = 0; i < expected.pixels.size() && c.grey; i += 4) {
      uint8_t* p = &expected.pixels[i];
      // These are the weights JPEG uses for brightness. A greyscale file holds just that one
      // value, which the reader must put into red, green and blue.
      uint8_t grey = static_cast<uint8_t>(std::lround(0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]));
      p[0] = p[1] = p[2] = grey;
    }
    EXPECT_LT(MeanDifference(read.value(), expected), 4.0) << static_cast<int>(c.kind);
    for (size_t i = 3; i < read.value().pixels.size(); i += 4) {
      ASSERT_EQ(read.value().pixels[i], 255);
    }
  }
}

struct GifForm {
  std::string name;
  test::GifLayout layout;
  bool holes;
};

void PrintTo(const GifForm& form, std::ostream* out) { *out << form.name; }

class GifForms : public testing::TestWithParam<GifForm> {};

TEST_P(GifForms, ReadOnTheirScreen) {
  const GifForm& form = GetParam();
  RgbaPicture picture = Pattern(form.holes);
  tools::Result<RgbaPicture> read = tools::ReadPicture(test::GifOf(picture, form.layout));
  ASSERT_TRUE(read.ok()) << read.problem().rule;
  // A layout without a screen size means a screen as large as the picture.
  int screenWidth = form.layout.screenWidth > 0 ? form.layout.screenWidth : Width;
  int screenHeight = form.layout.screenHeight > 0 ? form.layout.screenHeight : Height;
  ASSERT_EQ(read.value().width, screenWidth);
  ASSERT_EQ(read.value().height, screenHeight);
  for (int y = 0; y < screenHeight; ++y) {
    for (int x = 0; x < screenWidth; ++x) {
      // Turns a place on the screen into a place in the picture; outside it px or py is negative
      // or too large. Both have to be checked before picture.at is called.
      int px = x - form.layout.left;
      int py = y - form.layout.top;
      bool inside = px >= 0 && py >= 0 && px < Width && py < Height;
      const uint8_t* got = read.value().at(x, y);
      if (!inside || picture.at(px, py)[3] == 0) {
        // For a transparent pixel just the alpha is checked, because a GIF does not store the
        // colour that was under a hole.
        ASSERT_EQ(got[3], 0) << x << "," << y;
        continue;
      }
      ASSERT_EQ(std::vector<uint8_t>(got, got + 4), std::vector<uint8_t>(picture.at(px, py), picture.at(px, py) + 4))
          << x << "," << y;
    }
  }
}

// In OnALargerScreen the 13 x 7 picture lies at 9,4 on a screen of 30 x 20, so it covers columns 9
// to 21 and rows 4 to 10 and the rest must be transparent. It is interlaced as well, which tests
// that the row order is worked out inside the picture and not on the screen.
INSTANTIATE_TEST_SUITE_P(
    Picture, GifForms,
    testing::Values(GifForm{"Plain", {}, false}, GifForm{"Interlaced", {true}, false},
                    GifForm{"Transparent", {}, true}, GifForm{"LocalColourTable", {false, true}, true},
                    GifForm{"OnALargerScreen", {true, false, 30, 20, 9, 4}, false}),
    [](const auto& tested) { return tested.param.name; });

// A JPEG that is only to be made smaller is decoded at the fewest eighths
// of its size that keep the sides asked for, and says its own sides; taken
// as it is, it is decoded whole.
TEST(PictureReaders, ALargeJpegIsDecodedAtAFractionWhenOnlyMadeSmaller) {
  const Bytes jpeg = test::JpegOf(test::PhotoLikePicture(2600, 820, 9), test::JpegKind::Baseline);
  struct Case {
    int leastWidth, leastHeight;
    int width, height;
  };
  // In eighths of 2600 x 820, a least width of 1280 takes 4/8 = 1300, as 3/8 = 975 is too narrow.
  // The last two cases miss by one pixel: 7/8 is 2275, short of 2276, and 5/8 is 1625, short of
  // 1626. Parts of a pixel round up, so 820 / 8 = 102.5 gives 103. No least size means a whole
  // decode.
  for (const Case& c : {Case{0, 0, 2600, 820}, Case{1280, 400, 1300, 410}, Case{600, 200, 650, 205},
                        Case{300, 100, 325, 103}, Case{2000, 400, 2275, 718},
                        Case{2276, 400, 2600, 820}, Case{1626, 200, 1950, 615}}) {
    SCOPED_TRACE(std::to_string(c.leastWidth) + " x " + std::to_string(c.leastHeight));
    tools::ReadLimits limits;
    limits.leastWidth = c.leastWidth;
    limits.leastHeight = c.leastHeight;
    tools::Result<RgbaPicture> read = tools::ReadJpegPicture(jpeg, limits);
    ASSERT_TRUE(read.ok()) << read.problem().rule;
    EXPECT_EQ(read.value().width, c.width);
    EXPECT_EQ(read.value().height, c.height);
    EXPECT_EQ(read.value().pixels.size(), size_t(c.width) * size_t(c.height) * 4);
    const bool scaled = c.width != 2600;
    // The file's own sides are reported only where they differ from the decoded ones; 0 means the
    // picture was decoded whole.
    EXPECT_EQ(read.value().fileWidth, scaled ? 2600 : 0);
    EXPECT_EQ(read.value().fileHeight, scaled ? 820 : 0);
  }
}

// Fitted into a box, a JPEG of more than two mebipixels is decoded at the
// fewest eighths that keep each side at least twice what the fit makes of
// it (scaled to fit, or to cover); smaller ones are decoded whole.
TEST(PictureReaders, AJpegToBeFittedIsDecodedAtTheFewestEighthsThatResampleWell) {
  struct Case {
    int width, height;
    int fitWidth, fitHeight;
    bool cover;
    int decodedWidth, decodedHeight;
  };
  // Two mebipixels are 2,097,152. The last case, with 2,073,600, lies just under that and is
  // decoded whole. In the first case 1/8 would give 300 x 225, short of 534 x 400, so 2/8 is
  // taken. In the covered 4000 x 600 case 5/8 gives 2500 columns, short of 2667, so 6/8 is taken.
  const Case cases[] = {
      {2400, 1800, 640, 200, false, 600, 450},    // fits as 267 x 200: at least 534 x 400
      {2400, 1800, 320, 100, false, 300, 225},    // 134 x 100: 1/8 keeps 268 x 200
      {2400, 1800, 640, 200, true, 1500, 1125},   // covers as 640 x 480: 1280 x 960
      {1800, 2400, 640, 200, false, 450, 600},    // 150 x 200: 300 x 400
      {3000, 800, 640, 200, false, 1500, 400},    // 640 x 171: 1280 x 342
      {4000, 600, 640, 200, true, 3000, 450},     // covers as 1333 x 200: 2667 x 400
      {1600, 1200, 640, 200, false, 1600, 1200},  // 1.9 megapixels: whole
      {1920, 1080, 640, 200, false, 1920, 1080},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " into " +
                 std::to_string(c.fitWidth) + " x " + std::to_string(c.fitHeight) + (c.cover ? " covered" : ""));
    RgbaPicture plain(c.width, c.height);
    for (size_t i = 0; i < plain.pixels.size(); i += 4) {
      // Just the sizes are compared here, so a simple ramp does in place of a photo, which keeps
      // these large pictures cheap to make.
      plain.pixels[i] = static_cast<uint8_t>(i / 4 % 251);
      plain.pixels[i + 3] = 0xFF;
    }
    tools::ReadLimits limits;
    limits.fitWidth = c.fitWidth;
    limits.fitHeight = c.fitHeight;
    limits.cover = c.cover;
    tools::Result<RgbaPicture> read = tools::ReadJpegPicture(test::JpegOf(plain, test::JpegKind::Baseline, 75), limits);
    ASSERT_TRUE(read.ok()) << read.problem().rule;
    EXPECT_EQ(read.value().width, c.decodedWidth);
    EXPECT_EQ(read.value().height, c.decodedHeight);
    const bool scaled = c.decodedWidth != c.width;
    EXPECT_EQ(read.value().fileWidth, scaled ? c.width : 0);
    EXPECT_EQ(read.value().fileHeight, scaled ? c.height : 0);
  }
}

// What the fit makes of a photo decoded at a fraction is within a shade
// of what it makes of the whole decode: a mean Oklab distance (x 100) well
// under 1, and no pixel far off (decoded at just the fitted size, the
// mean is about twice as far).
TEST(PictureReaders, AJpegDecodedAtAFractionFitsAsTheWholeDoes) {
  struct Case {
    int width, height;
    tools::FitOptions fit;
  };
  tools::FitOptions filled;
  filled.scaling = tools::Scaling::Fill;
  tools::FitOptions boxed;
  boxed.box = tools::Size{320, 100};
  // Each of these lies just over two mebipixels, for example 2800 x 760 = 2,128,000. Smaller ones
  // would be decoded whole and leave nothing to compare.
  const Case cases[] = {{1700, 1300, {}}, {1300, 1700, {}}, {1700, 1300, filled}, {2800, 760, boxed}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const Bytes jpeg = test::JpegOf(test::PhotoLikePicture(c.width, c.height, 21), test::JpegKind::Baseline);
    tools::ReadLimits limits;
    // The reader has to be told the same box and the same kind of fit that FitPicture will use.
    // With a smaller box or without cover, it could decode too few pixels for the fit to work
    // from.
    limits.fitWidth = c.fit.box ? c.fit.box->width : tools::PictureWidth;
    limits.fitHeight = c.fit.box ? c.fit.box->height : tools::PictureHeight;
    limits.cover = c.fit.scaling == tools::Scaling::Fill;
    RgbaPicture scaled = tools::ReadJpegPicture(jpeg, limits).value();
    RgbaPicture whole = tools::ReadJpegPicture(jpeg, {}).value();
    // Without this, a reader that stopped decoding at a fraction would compare the whole picture
    // with itself and pass.
    ASSERT_LT(scaled.width, whole.width);
    tools::FittedPicture fromScaled = tools::FitPicture(scaled, c.fit);
    tools::FittedPicture fromWhole = tools::FitPicture(whole, c.fit);
    ASSERT_EQ(fromScaled.width, fromWhole.width);
    ASSERT_EQ(fromScaled.height, fromWhole.height);
    double total = 0;
    double largest = 0;
    int counted = 0;
    for (int y = 0; y < tools::PictureHeight; ++y) {
      for (int x = 0; x < tools::PictureWidth; ++x) {
        const uint8_t* p = fromScaled.canvas.at(x, y);
        const uint8_t* q = fromWhole.canvas.at(x, y);
        // Both fits must cover the same pixels. Empty ones are then left out of the mean, since
        // counting them as distance 0 would hide a difference in the picture.
        ASSERT_EQ(p[3], q[3]) << x << "," << y;
        if (q[3] == 0) {
          continue;
        }
        // DistanceSquared gives the square, so the root is taken first and then scaled by 100 to
        // match the bounds below.
        double distance =
            100 * std::sqrt(tools::DistanceSquared(tools::OklabOfSrgb(p[0], p[1], p[2]), tools::OklabOfSrgb(q[0], q[1], q[2])));
        total += distance;
        largest = std::max(largest, distance);
        ++counted;
      }
    }
    ASSERT_GT(counted, 0);
    EXPECT_LT(total / counted, 0.3);
    // The mean alone would let a few badly wrong pixels through, such as a shifted edge; this
    // bound holds the worst one.
    EXPECT_LT(largest, 10.0);
  }
}

// A progressive JPEG's decoding is bounded by its work (scans x pixels)
// and by the memory the library takes for it, each with its own line.
TEST(PictureReaders, AProgressiveJpegIsBoundedByWorkAndMemory) {
  const Bytes small = test::JpegOf(test::PhotoLikePicture(64, 64, 2), test::JpegKind::Progressive);
  tools::ReadLimits work;
  // The same file passes under the default limits, so the refusal below is due to the lowered
  // limit and not to the file.
  ASSERT_TRUE(tools::ReadJpegPicture(small, work).ok());
  // Room for three scans of 64 x 64 pixels, 12,288 in all. The fourth would bring the work to
  // 16,384, which is why the message counts 4 scans so far.
  work.largestPixelScans = 64 * 64 * 3;
  tools::Result<RgbaPicture> tooMuchWork = tools::ReadJpegPicture(small, work);
  ASSERT_FALSE(tooMuchWork.ok());
  EXPECT_EQ(tooMuchWork.problem().rule,
            "not a readable JPEG file: more scans (4 so far) than a picture of its size is worth decoding "
            "(at most 12288 pixel scans)");

  // Decoded at 1/2 its picture is 5 MiB, within 6 MiB; its coefficients,
  // for the whole picture, are not.
  const Bytes large = test::JpegOf(test::PhotoLikePicture(2600, 1000, 4), test::JpegKind::Progressive);
  tools::ReadLimits memory;
  // These least sides ask for a decode at 4/8, 1300 x 500 pixels. The refusal shows that a small
  // result does not excuse a progressive file from the memory its full size needs.
  memory.leastWidth = 1280;
  memory.leastHeight = 400;
  memory.largestDecoded = 6 << 20;
  tools::Result<RgbaPicture> tooMuchMemory = tools::ReadJpegPicture(large, memory);
  ASSERT_FALSE(tooMuchMemory.ok());
  EXPECT_EQ(tooMuchMemory.problem().rule,
            "picture is 2600 x 1000 pixels: decoding it would take more than the 6 MiB a picture may "
            "(save it smaller, or not progressive)");
  // With nothing but the memory limit raised, the same file is read, so that limit alone was the
  // reason.
  memory.largestDecoded = 64 << 20;
  EXPECT_TRUE(tools::ReadJpegPicture(large, memory).ok());
}

TEST(PictureReaders, BmpsOfEveryDepthBothWaysUp) {
  for (int bits : {1, 4, 8, 24, 32}) {
    for (bool topDown : {false, true}) {
      // A 1-bit BMP has a table of two colours, so its pattern is held to two. The six colours
      // otherwise used fit the 16 entries of a 4-bit table.
      RgbaPicture picture = Pattern(false, bits == 1 ? 2 : 6);
      tools::Result<RgbaPicture> read = tools::ReadPicture(test::BmpOf(picture, bits, topDown));
      ASSERT_TRUE(read.ok()) << bits << ": " << read.problem().rule;
      EXPECT_EQ(read.value().width, Width);
      EXPECT_EQ(read.value().pixels, picture.pixels) << bits << " bits, top-down " << topDown;
    }
  }
  RgbaPicture holes = Pattern(true);
  tools::Result<RgbaPicture> read = tools::ReadPicture(test::BmpOf(holes, 32));
  ASSERT_TRUE(read.ok()) << read.problem().rule;
  // The comparison takes in the colour bytes of the transparent pixels, so the reader must keep
  // them and not clear them to black.
  EXPECT_EQ(read.value().pixels, holes.pixels) << "32-bit alpha";
}

// Files saved by an image editor (pictures/make-pictures.sh): the same
// picture each time, a red disc in the middle; the one with alpha is
// transparent on its right half.
TEST(PictureReaders, BmpsAsAnEditorSavesThem) {
  for (const char* name : {"editor-1bit.bmp", "editor-8bit.bmp", "editor-v5.bmp", "editor-alpha.bmp",
                           "editor-os2.bmp"}) {
    tools::Result<RgbaPicture> read = tools::ReadPicture(FileFromTree(name));
    ASSERT_TRUE(read.ok()) << name << ": " << read.problem().rule;
    ASSERT_EQ(read.value().width, 48) << name;
    ASSERT_EQ(read.value().height, 30) << name;
    const uint8_t* middle = read.value().at(22, 15);
    // The 1-bit file has two colours, which need not include a red, so its middle is tested for
    // size and alpha alone.
    if (std::string(name) != "editor-1bit.bmp") {
      EXPECT_GT(middle[0], 150) << name;
      EXPECT_LT(middle[1], 80) << name;
    }
    EXPECT_EQ(middle[3], 255) << name;
    // The pixel at 40,15 lies in the right half. There the file with alpha holds 51, a fifth of
    // 255, so this also checks that partial alpha comes through as stored.
    EXPECT_EQ(read.value().at(40, 15)[3], std::string(name) == "editor-alpha.bmp" ? 51 : 255) << name;
  }
}

// The file is a function for the same reason as in the import tests: some of these pictures are
// large, and each is made when its own test runs.
struct Refusal {
  std::string name;
  std::function<Bytes()> file;
  std::string rule;  // the whole rule, or its beginning when it ends in "..."
};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

Bytes Cut(Bytes file, size_t size) {
  // Works on its own copy. A size beyond the end would add zero bytes instead of cutting, so
  // callers must ask for less than the file has.
  file.resize(size);
  return file;
}

Bytes Damaged(Bytes file, size_t from, size_t count) {
  for (size_t i = from; i < from + count && i < file.size(); ++i) {
    // Flipping bits with a mask that is not zero changes every byte it touches, and the length
    // stays the same, so the reader meets wrong data and not an early end. A range past the end of
    // the file is cut off there.
    file[i] = static_cast<uint8_t>(file[i] ^ 0x5A);
  }
  return file;
}

// A BMP header that claims a picture but holds no pixels.
Bytes BmpClaiming(int width, int height) {
  RgbaPicture one(1, 1);
  Bytes file = test::BmpOf(one, 24);
  for (int i = 0; i < 4; ++i) {
    // Bytes 18 to 21 of a BMP hold the width and 22 to 25 the height, lowest byte first: 16385
    // becomes 01 40 00 00. The file keeps the data of its single pixel, so a reader that trusted
    // the header would run past the end.
    file[static_cast<size_t>(18 + i)] = static_cast<uint8_t>(static_cast<uint32_t>(width) >> (8 * i));
    file[static_cast<size_t>(22 + i)] = static_cast<uint8_t>(static_cast<uint32_t>(height) >> (8 * i));
  }
  return file;
}

Bytes BmpCompressed(uint32_t compression) {
  Bytes file = test::BmpOf(RgbaPicture(2, 2), 24);
  for (int i = 0; i < 4; ++i) {
    // Bytes 30 to 33 hold the compression number. The pixels stay uncompressed, so the refusal has
    // to come from the header alone.
    file[static_cast<size_t>(30 + i)] = static_cast<uint8_t>(compression >> (8 * i));
  }
  return file;
}

// The cases below call this twice, once for the bytes and once for the size, which relies on it
// giving the same file each time.
Bytes Photo() {
  return test::JpegOf(test::PhotoLikePicture(64, 48, 5), test::JpegKind::Baseline);
}

// A small JPEG whose frame header claims `width` x `height`, cut after the
// header: what a reader sees of a huge picture before its first pixel.
Bytes JpegHeaderClaiming(int width, int height) {
  Bytes jpeg = test::JpegOf(test::PhotoLikePicture(16, 16, 3), test::JpegKind::Baseline);
  // Looks for FF C0, the marker of a baseline frame header; a progressive file has a different one
  // and would go through unchanged. After the marker come two bytes of length and one of
  // precision, then height and width, highest byte first: 12000 is 2E E0. The bound at + 8 keeps
  // the last byte written inside the file.
  for (size_t at = 2; at + 8 < jpeg.size(); ++at) {
    if (jpeg[at] == 0xFF && jpeg[at + 1] == 0xC0) {
      jpeg[at + 5] = uint8_t(height >> 8);
      jpeg[at + 6] = uint8_t(height);
      jpeg[at + 7] = uint8_t(width >> 8);
      jpeg[at + 8] = uint8_t(width);
      break;
    }
  }
  // The cut falls after the frame header, so the claimed size can still be read. It must not fall
  // before it, or the reader would report a broken file and not the size.
  return Cut(jpeg, 700);
}

class PictureFileRefusals : public testing::TestWithParam<Refusal> {};

TEST_P(PictureFileRefusals, AreOneLine) {
  tools::Result<RgbaPicture> read = tools::ReadPicture(GetParam().file());
  ASSERT_FALSE(read.ok());
  const std::string& rule = read.problem().rule;
  const std::string& expected = GetParam().rule;
  // An ending of "..." means that just the beginning is compared, for messages whose rest comes
  // from a library or depends on where the damage fell. The size check comes first because the
  // subtraction would wrap on a shorter rule.
  if (expected.size() > 3 && expected.compare(expected.size() - 3, 3, "...") == 0) {
    EXPECT_EQ(rule.substr(0, expected.size() - 3), expected.substr(0, expected.size() - 3)) << rule;
  } else {
    EXPECT_EQ(rule, expected);
  }
  EXPECT_EQ(rule.find('\n'), std::string::npos);
  // The fault belongs to the file as a whole, so no place inside it is named.
  EXPECT_EQ(read.problem().place, "");
}

// The byte and memory counts can be worked out. BmpCut: 54 bytes of headers and 7 rows of 40 end
// at 334. BmpOverTheMemoryBudget: 9000 * 9000 * 4 bytes are 308.99 MiB, reported rounded up as
// 309. BmpTooLarge breaks both limits and must be refused for its sides, so that check comes
// first.
INSTANTIATE_TEST_SUITE_P(
    Picture, PictureFileRefusals,
    testing::Values(
        Refusal{"Text", [] { return Bytes{'h', 'e', 'l', 'l', 'o'}; }, "is not a PNG, JPEG, GIF, BMP or WebP file"},
        Refusal{"Empty", [] { return Bytes{}; }, "is not a PNG, JPEG, GIF, BMP or WebP file"},
        Refusal{"PngCut", [] { return Cut(test::RgbaPngOf(Pattern()), 60); },
                "not a readable PNG file: the file ends early"},
        Refusal{"PngDamagedData",
                [] {
                  // A photo does not compress to almost nothing, so the middle of the file lies in
                  // its pixel data and the damage does not hit the header.
                  Bytes png = test::RgbaPngOf(test::PhotoLikePicture(40, 30, 1));
                  return Damaged(png, png.size() / 2, 8);
                },
                "not a readable PNG file: ..."},
        Refusal{"PngTooWide", [] { return test::RgbaPngOf(RgbaPicture(16385, 1)); },
                "picture is 16385 x 1 pixels, at most 16384 on a side"},
        Refusal{"JpegCut", [] { return Cut(Photo(), Photo().size() * 2 / 3); },
                "not a readable JPEG file: Premature end of JPEG file"},
        Refusal{"JpegJustTheStart", [] { return Cut(Photo(), 40); }, "not a readable JPEG file: ..."},
        Refusal{"JpegDamagedData", [] { return Damaged(Photo(), Photo().size() / 2, 40); },
                "not a readable JPEG file: ..."},
        Refusal{"JpegTooTall", [] { return test::JpegOf(RgbaPicture(8, 16400), test::JpegKind::Baseline, 10); },
                "picture is 8 x 16400 pixels, at most 16384 on a side"},
        // The same size in a header followed by nothing: refused for its
        // size, before any pixel is read.
        Refusal{"JpegHeaderOfTooTall",
                [] {
                  // The same picture as in JpegTooTall. Getting the same message from the first
                  // 700 bytes shows that the size is checked before the missing pixels are
                  // noticed.
                  Bytes jpeg = test::JpegOf(RgbaPicture(8, 16400), test::JpegKind::Baseline, 10);
                  return Cut(jpeg, 700);
                },
                "picture is 8 x 16400 pixels, at most 16384 on a side"},
        Refusal{"GifCut", [] { return Cut(test::GifOf(Pattern()), 30); }, "not a readable GIF file: ..."},
        Refusal{"GifHeaderOnly", [] { return Bytes{'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0}; },
                "not a readable GIF file: ..."},
        Refusal{"GifWithoutPicture", [] { return Bytes{'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0, 0, 0, ';'}; },
                "GIF file holds no picture"},
        Refusal{"GifScreenTooWide",
                [] {
                  // Just the screen's width is set; its height stays that of the picture, which is
                  // why the message says 7.
                  test::GifLayout layout;
                  layout.screenWidth = 20000;
                  return test::GifOf(Pattern(), layout);
                },
                "picture is 20000 x 7 pixels, at most 16384 on a side"},
        Refusal{"BmpCut", [] { return Cut(test::BmpOf(Pattern(), 24), 100); },
                "BMP file ends early: its pixels end at byte 334, the file has 100"},
        Refusal{"BmpHeaderCut", [] { return Cut(test::BmpOf(Pattern(), 24), 20); }, "BMP file ends inside its header"},
        Refusal{"BmpTooLarge", [] { return BmpClaiming(16385, 16385); },
                "picture is 16385 x 16385 pixels, at most 16384 on a side"},
        // Within the sides, but more than a decoded picture may take:
        // refused from the header, before any memory is taken.
        Refusal{"BmpOverTheMemoryBudget", [] { return BmpClaiming(9000, 9000); },
                "picture is 9000 x 9000 pixels: decoded, it would take 309 MiB, more than the 256 MiB a "
                "picture may (save it smaller)"},
        Refusal{"GifScreenOverTheMemoryBudget",
                [] {
                  // The largest side allowed, and one row too many: 16384 x 4096 pixels of 4 bytes
                  // are exactly 256 MiB. The extra row adds 64 KiB, and rounding up reports 257.
                  test::GifLayout layout;
                  layout.screenWidth = 16384;
                  layout.screenHeight = 4097;
                  return test::GifOf(Pattern(), layout);
                },
                "picture is 16384 x 4097 pixels: decoded, it would take 257 MiB, more than the 256 MiB a "
                "picture may (save it smaller)"},
        Refusal{"JpegOverTheMemoryBudget", [] { return JpegHeaderClaiming(12000, 6000); },
                "picture is 12000 x 6000 pixels: decoded, it would take 275 MiB, more than the 256 MiB a "
                "picture may (save it smaller)"},
        Refusal{"BmpNoPixels", [] { return BmpClaiming(0, 5); }, "picture is 0 x 5 pixels, it has no pixels"},
        Refusal{"BmpJpegInside", [] { return BmpCompressed(4); },
                "BMP compression 4 (a JPEG or PNG inside) is not read: save it as a plain BMP"},
        Refusal{"BmpRunLengthWithoutEnd", [] { return Cut(FileFromTree("editor-rle8.bmp"), 1300); },
                "BMP file ends early: its run-length pixels have no end marker"}),
    [](const auto& tested) { return tested.param.name; });

}  // namespace
