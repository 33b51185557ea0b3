// The whole import, as bbsad-picture and bbsad --logo run it: a finished
// logo taken bit for bit; every form a sysop has made into a block that keeps
// the show's rules; the DOS room met by fewer colours, no dithering or
// smoothing, or refused with the sizes; and the one-line account.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "tests/tools/picture_files.h"
#include "tests/tools/png_writer.h"
#include "tests/tools/sample_content.h"
#include "tools/common/file_io.h"
#include "tools/picture/decoder.h"
#include "tools/picture/encoder.h"
#include "tools/picture/import.h"
#include "tools/picture/preview.h"
#include "tools/picture/read/readers.h"
#include "tools/picture/rules.h"
#include "tools/picture/colour/six_bit_colour.h"

namespace {

using tools::Bytes;
using tools::ImportedPicture;
using tools::PictureOptions;
using tools::RgbaPicture;

// The room BBSAD.COM has for the picture block, as this build measured it.
constexpr size_t DosRoom = BBSAD_DOS_PICTURE_ROOM;

// Sets nothing but the room, so whatever an import gives up under these options (colours,
// dithering, or the import itself) comes from the room and from no other setting.
PictureOptions InDosRoom(size_t room = DosRoom) {
  PictureOptions options;
  options.dosRoom = room;
  return options;
}

// The block decodes strictly, and its picture keeps every rule of the show.
tools::IndexedPicture RequireShowRules(const Bytes& block) {
  // GoogleTest's ASSERT macros return without a value, so a function that returns a picture cannot
  // use them. A failed decode is recorded with EXPECT and answered with an empty picture, because
  // there is no value to read then.
  tools::Result<tools::IndexedPicture> decoded = tools::DecodePictureBlock(block);
  EXPECT_TRUE(decoded.ok()) << decoded.problem().rule;
  if (!decoded.ok()) {
    return {};
  }
  std::optional<tools::Problem> problem = tools::CheckPictureRules(decoded.value());
  // The streamed text is evaluated only when the expectation fails, so problem is dereferenced
  // only when it holds something.
  EXPECT_FALSE(problem.has_value()) << problem->place << " " << problem->rule;
  return decoded.value();
}

// A refused file records a failure and gives an empty ImportedPicture. The calling test runs on,
// so its later checks of the block or the summary can fail as well; the first failure, with the
// import's own rule, is the one to read.
ImportedPicture RequireImport(const Bytes& file, const PictureOptions& options = {}) {
  tools::Result<ImportedPicture> imported = tools::ImportPicture(file, options);
  EXPECT_TRUE(imported.ok()) << imported.problem().rule;
  return imported.ok() ? imported.value() : ImportedPicture{};
}

// Reads the preview back through the picture readers and counts what is really in the PNG. An
// unreadable preview counts as 0 colours, which also fails the caller's lower bound.
size_t DistinctColoursOfPreview(const Bytes& png) {
  tools::Result<RgbaPicture> preview = tools::ReadPicture(png);
  EXPECT_TRUE(preview.ok()) << preview.problem().rule;
  return preview.ok() ? test::DistinctColours(preview.value()) : 0;
}

TEST(PictureImport, AFinishedLogoIsTakenBitForBit) {
  tools::IndexedPicture logo = test::SamplePicture();
  Bytes png = test::PngOfPicture(logo);
  // Option sets that could change a rendering but must not touch a finished logo: the defaults, a
  // room of 40,000 bytes, which the block of 35,356 bytes fits with 4,644 to spare, and dithering
  // together with placement under the text.
  for (PictureOptions options : {PictureOptions{}, InDosRoom(40000), [] {
         PictureOptions o;
         o.dither = true;
         o.fit.underText = true;
         return o;
       }()}) {
    ImportedPicture imported = RequireImport(png, options);
    EXPECT_EQ(imported.block, tools::EncodePictureBlock(logo).value());
    // rfind(text, 0) can match at position 0 alone, so this is a test for a prefix. What follows
    // it, such as a word on the room left, may differ between the option sets.
    EXPECT_EQ(imported.summary.rfind("640 x 200 indexed, taken as it is, 36 colours, block 35,356 bytes", 0), 0u)
        << imported.summary;
  }
  // The built-in logo.
  tools::Result<Bytes> builtIn = tools::ReadWholeFile("content/logo.png");
  // The path is relative, so the tests have to be run from the top of the source tree. The ASSERT
  // stops here if they are not, before value() is asked for bytes that were not read.
  ASSERT_TRUE(builtIn.ok());
  tools::Result<tools::IndexedPicture> exact = tools::ImportExactLogo(builtIn.value());
  ASSERT_TRUE(exact.ok()) << exact.problem().rule;
  // This uses the measured room, so it also holds the built-in logo to it: a block too large for
  // the room would be rendered anew, as in the BlockOverTheRoom case below, instead of being kept
  // as it is.
  EXPECT_EQ(RequireImport(builtIn.value(), InDosRoom()).block, tools::EncodePictureBlock(exact.value()).value());
}

// The file is held as a function, so its picture is made inside the test that needs it and not
// while the cases are being registered. The geometry comes last and has a default, so a case
// states it only where the picture does not keep its size and place.
struct NotFinished {
  std::string name;
  std::function<Bytes()> file;
  PictureOptions options;
  std::string why;
  std::string geometry = "640 x 200 at 0,0, ";
};

// GoogleTest finds this overload by the type of its argument and prints the case's name in its
// messages, where it would otherwise dump the raw bytes of the struct.
void PrintTo(const NotFinished& c, std::ostream* out) { *out << c.name; }

class AlmostFinishedLogos : public testing::TestWithParam<NotFinished> {};

// An indexed 640 x 200 PNG that breaks a rule is rendered like any picture,
// and the account says what kept it from being taken as it is.
TEST_P(AlmostFinishedLogos, AreRenderedAndSayWhy) {
  ImportedPicture imported = RequireImport(GetParam().file(), GetParam().options);
  tools::IndexedPicture decoded = RequireShowRules(imported.block);
  // Its colour 0 stays the empty background: the rows above the sample's
  // shapes are empty, and unless it reaches into the band it keeps its size.
  EXPECT_EQ(decoded.at(300, 5), 0);
  EXPECT_EQ(imported.summary.rfind(GetParam().geometry, 0), 0u) << imported.summary;
  std::string tail = " (not taken as it is: " + GetParam().why + ")";
  // This has to stop the test and not merely record a failure: with a summary shorter than the
  // tail, the unsigned subtraction below would wrap and substr would throw.
  ASSERT_GE(imported.summary.size(), tail.size());
  EXPECT_EQ(imported.summary.substr(imported.summary.size() - tail.size()), tail) << imported.summary;
}

// Starts from a sample that would be taken bit for bit and changes one thing in a copy of it, so
// the reason given in the account can be traced to that change.
Bytes SampleWith(const std::function<void(tools::IndexedPicture&)>& change) {
  tools::IndexedPicture picture = test::SamplePicture();
  change(picture);
  return test::PngOfPicture(picture);
}

PictureOptions WithColours(int colours) {
  PictureOptions options;
  options.colours = colours;
  return options;
}

// Each case breaks one rule or limit. Palette index 3 * 32 + 2 is the blue of entry 32. Pixel
// 156,172 is the top left corner of the text band; the picture is then scaled to the 172 rows
// above it, 640 * 172 / 200 = 550 columns, and centred at (640 - 550) / 2 = 45. The last argument
// names the tests, so case names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Picture, AlmostFinishedLogos,
    testing::Values(
        NotFinished{"GlyphEntryOff", [] { return SampleWith([](auto& p) { p.palette[3 * 32 + 2] = 28; }); }, {},
                    "palette entry 32 is (6,10,28), must be (6,10,27)"},
        NotFinished{"PixelInTheBand", [] { return SampleWith([](auto& p) { p.at(156, 172) = 1; }); }, {},
                    "pixel 156,172 is 1, must be 0: the text pages are drawn over rows 172..199, columns 156..475",
                    "640 x 200 scaled to 550 x 172 at 45,0, above the text, "},
        NotFinished{"ComponentNotWidened",
                    [] {
                      // An IndexedPicture holds six-bit colours, which cannot express a badly
                      // widened component. This case therefore writes the PNG's 8-bit palette
                      // itself instead of going through SampleWith.
                      test::PngLayout layout;
                      layout.palette = test::WidenedPalette(test::SamplePicture().palette);
                      // Six-bit 32 widens to 32 << 2 | 32 >> 4 = 130 and 33 widens to 132 | 2 =
                      // 134, so no six-bit value gives 131.
                      layout.palette[7][1] = 131;
                      layout.rows = test::SamplePicture().pixels;
                      return test::WritePng(layout);
                    },
                    {},
                    "palette entry 7 green is 131, not a 6-bit value widened to 8 bits (v << 2 | v >> 4; 32 widens "
                    "to 130)"},
        NotFinished{"MoreColoursThanAsked", [] { return test::PngOfPicture(test::SamplePicture()); }, WithColours(16),
                    "it has 36 colours, more than --colours 16"},
        NotFinished{"BlockOverTheRoom", [] { return test::PngOfPicture(test::SamplePicture()); }, InDosRoom(30000),
                    "its block of 35,356 bytes does not fit"}),
    [](const auto& tested) { return tested.param.name; });

struct Form {
  std::string name;
  std::function<Bytes()> file;
};

void PrintTo(const Form& form, std::ostream* out) { *out << form.name; }

class EveryForm : public testing::TestWithParam<Form> {};

TEST_P(EveryForm, GivesABlockThatKeepsTheShowsRules) {
  ImportedPicture imported = RequireImport(GetParam().file(), InDosRoom());
  EXPECT_LE(imported.block.size(), DosRoom);
  tools::IndexedPicture decoded = RequireShowRules(imported.block);
  // The picture handed back beside the block must be the one inside it. The preview test below
  // relies on this when it compares a preview of the block with imported.picture.
  EXPECT_EQ(decoded.pixels, imported.picture.pixels);
  // A picture lost on the way would still pass the rules as an empty screen of colour 0, so at
  // least one pixel must have another colour.
  EXPECT_NE(std::count(decoded.pixels.begin(), decoded.pixels.end(), 0), static_cast<long>(decoded.pixels.size()))
      << "something of the picture shows";
}

RgbaPicture WithHoles(RgbaPicture picture) {
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      // Clears squares of 64 x 64 pixels along diagonals, for example the squares (0,0), (1,2) and
      // (2,1). The colour bytes stay under the zero alpha, so a reader or a fit that ignores alpha
      // would show them.
      if ((x / 64 + y / 64) % 3 == 0) {
        picture.at(x, y)[3] = 0;
      }
    }
  }
  return picture;
}

// A flat logo reduced to at most 256 colours for GIF and 8-bit BMP.
RgbaPicture FewColourLogo(int width, int height) {
  RgbaPicture logo = test::FlatLogoPicture(width, height);
  for (size_t i = 0; i < logo.pixels.size(); i += 4) {
    for (size_t c = 0; c < 3; ++c) {
      // Keeping the top two bits leaves four levels a channel, for example 200 becomes 192, and so
      // at most 4 * 4 * 4 = 64 colours, well within a table of 256. Alpha, the fourth byte, is
      // left alone.
      logo.pixels[i + c] = static_cast<uint8_t>(logo.pixels[i + c] & 0xC0);
    }
  }
  return logo;
}

// An indexed PNG of another size than the show's, with a grey palette.
Bytes IndexedPng(int width, int height) {
  test::PngLayout layout;
  layout.width = width;
  layout.height = height;
  for (int i = 0; i < 256; ++i) {
    layout.palette.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i)});
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Tiles of 10 x 10 pixels, each with its own index. At 160 x 50 the largest is 15 * 16 + 4 =
      // 244; a width over 160 would pass 255 and wrap in the cast.
      layout.rows.push_back(static_cast<uint8_t>((x / 10) * 16 + y / 10));
    }
  }
  return test::WritePng(layout);
}

// The forms vary the route into the import as well as the file type. The 640 x 200 PNG in true
// colour is rendered because it is not indexed, and the GIF and BMP pictures with holes bring
// transparency in two more ways. TallSliver tests the narrow end: 3 columns scaled from 4,000 rows
// to 200 come to 0.15 of a column, yet the test wants something to show.
INSTANTIATE_TEST_SUITE_P(
    Picture, EveryForm,
    testing::Values(
        Form{"PngRgb", [] { return test::RgbaPngOf(test::FlatLogoPicture(640, 200), false); }},
        Form{"PngRgbaWithHoles", [] { return test::RgbaPngOf(WithHoles(test::PhotoLikePicture(800, 300, 2))); }},
        Form{"PngIndexedSmall", [] { return IndexedPng(160, 50); }},
        Form{"JpegBaseline", [] { return test::JpegOf(test::PhotoLikePicture(1024, 768, 4), test::JpegKind::Baseline); }},
        Form{"JpegProgressive",
             [] { return test::JpegOf(test::PhotoLikePicture(500, 800, 5), test::JpegKind::Progressive); }},
        Form{"JpegGrey", [] { return test::JpegOf(test::PhotoLikePicture(300, 200, 6), test::JpegKind::Greyscale); }},
        Form{"GifTransparent", [] { return test::GifOf(WithHoles(FewColourLogo(320, 100))); }},
        Form{"GifInterlaced", [] { return test::GifOf(FewColourLogo(640, 200), {true}); }},
        Form{"Bmp24", [] { return test::BmpOf(test::PhotoLikePicture(400, 300, 7), 24); }},
        Form{"Bmp32Alpha", [] { return test::BmpOf(WithHoles(test::FlatLogoPicture(640, 200)), 32, true); }},
        Form{"Bmp8", [] { return test::BmpOf(FewColourLogo(200, 60), 8); }},
        Form{"OneByOne", [] { return test::RgbaPngOf(RgbaPicture(1, 1), false); }},
        Form{"TallSliver", [] { return test::RgbaPngOf(test::PhotoLikePicture(3, 4000, 8), false); }}),
    [](const auto& tested) { return tested.param.name; });

// The two pictures the DOS build must take: a photo of a common camera size
// and a logo drawn at the show's size in true colour.
TEST(PictureImport, APhotoAndAnRgbLogoFitTheDosRoom) {
  struct Case {
    std::string name;
    Bytes file;
    size_t fewestPreviewColours;
  };
  // The photo must keep 24 colours in its preview, so a block that fits because nearly all its
  // colours were given up does not pass. The flat logo needs just 3, the background included where
  // it shows.
  for (const Case& c : {Case{"photo", test::JpegOf(test::PhotoLikePicture(1600, 1200, 9), test::JpegKind::Baseline), 24},
                        Case{"logo", test::RgbaPngOf(test::FlatLogoPicture(640, 200), false), 3}}) {
    ImportedPicture imported = RequireImport(c.file, InDosRoom());
    EXPECT_LE(imported.block.size(), DosRoom) << c.name;
    RequireShowRules(imported.block);
    // Without the band, because the outline would add a colour of its own to the count.
    tools::Result<Bytes> preview = tools::PreviewOfBlock(imported.block, false);
    ASSERT_TRUE(preview.ok()) << preview.problem().rule;
    EXPECT_GE(DistinctColoursOfPreview(preview.value()), c.fewestPreviewColours) << c.name;
    EXPECT_NE(imported.summary.find(" left in BBSAD.COM"), std::string::npos) << imported.summary;
  }
}

TEST(PictureImport, TheAccountSaysWhatWasMade) {
  Bytes photo = test::JpegOf(test::PhotoLikePicture(1600, 1200, 9), test::JpegKind::Baseline);
  std::string summary = RequireImport(photo, InDosRoom()).summary;
  // The free rows above the text number 172, so the width is 1600 * 172 / 1200 = 229.3, rounded to
  // 229. Centring gives (640 - 229) / 2 = 205.5, cut to 205.
  EXPECT_EQ(summary.rfind("1600 x 1200 scaled to 229 x 172 at 205,0, above the text, ", 0), 0u) << summary;
  PictureOptions under = InDosRoom();
  under.fit.underText = true;
  summary = RequireImport(photo, under).summary;
  // Under the text the full 200 rows count: 1600 * 200 / 1200 = 266.7 is rounded to 267, and (640
  // - 267) / 2 = 186.5 is cut to 186.
  EXPECT_EQ(summary.rfind("1600 x 1200 scaled to 267 x 200 at 186,0, under the text (its band cleared), ", 0), 0u)
      << summary;
  PictureOptions few;
  few.colours = 12;
  summary = RequireImport(test::RgbaPngOf(test::PhotoLikePicture(640, 100, 3), false), few).summary;
  // A picture that already fits is not scaled, so the account has no "scaled to". It is centred at
  // (200 - 100) / 2 = 50 and ends at row 149, clear of the text band.
  EXPECT_EQ(summary.rfind("640 x 100 at 0,50, 12 colours, block ", 0), 0u) << summary;
  EXPECT_EQ(summary.find("BBSAD.COM"), std::string::npos) << "no DOS room, no word of it: " << summary;
}

TEST(PictureImport, ColoursAreLimitedOnRequest) {
  Bytes photo = test::RgbaPngOf(test::PhotoLikePicture(640, 200, 12), false);
  for (int colours : {1, 7, 64}) {
    PictureOptions options;
    options.colours = colours;
    tools::IndexedPicture decoded = RequireShowRules(RequireImport(photo, options).block);
    std::set<uint8_t> used(decoded.pixels.begin(), decoded.pixels.end());
    // Colour 0 is the empty background and is not counted against the limit.
    used.erase(0);
    EXPECT_LE(used.size(), static_cast<size_t>(colours));
    // The lower bound shows that the colours allowed are put to use. In whole numbers it is 0 for
    // 1 colour, 5 for 7 and 48 for 64, so it says nothing for the first case.
    EXPECT_GE(used.size(), static_cast<size_t>(colours) * 3 / 4);
  }
  PictureOptions none;
  // Zero is refused like any number outside the range; it does not mean "no limit".
  none.colours = 0;
  tools::Result<ImportedPicture> refused = tools::ImportPicture(photo, none);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.problem().rule, "--colours must be within 1..248, not 0");
}

TEST(PictureImport, TransparentIsColourZeroOpaqueBlackIsNot) {
  RgbaPicture picture(640, 100);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 640; ++x) {
      uint8_t* pixel = picture.at(x, y);
      // Only alpha is written. The colour bytes keep what the constructor gave them, and the check
      // for black below depends on those being zero.
      pixel[3] = x < 320 ? 255 : 0;  // left half opaque black, right half transparent
    }
  }
  tools::IndexedPicture decoded = RequireShowRules(RequireImport(test::RgbaPngOf(picture)).block);
  // The picture's 100 rows are centred on rows 50 to 149, so row 60 lies inside it and row 10,
  // checked last, lies above it.
  uint8_t black = decoded.at(10, 60);
  EXPECT_NE(black, 0);
  // The three components are not negative, so a sum of 0 means that each is 0: a black with an
  // entry of its own, apart from colour 0.
  EXPECT_EQ(decoded.palette[3u * black] + decoded.palette[3u * black + 1] + decoded.palette[3u * black + 2], 0);
  EXPECT_EQ(decoded.at(400, 60), 0);
  EXPECT_EQ(decoded.at(10, 10), 0) << "above the picture";
}

// Noise keeps no run: the search has to give up colours and smooth.
Bytes NoisyPicture() {
  // With 170 rows the picture fits above the text as it is. Scaling would average neighbouring
  // pixels and take out the noise this test needs.
  RgbaPicture noise = test::PhotoLikePicture(640, 170, 21);
  uint32_t state = 1;
  for (size_t i = 0; i < noise.pixels.size(); i += 4) {
    state = state * 1103515245u + 12345u;
    // The shift is done before the mask, so six of the generator's high bits flip the low six bits
    // of red, a change of up to 63. The fixed start value makes the same file on each run.
    noise.pixels[i] = static_cast<uint8_t>(noise.pixels[i] ^ (state >> 24 & 0x3F));
  }
  return test::RgbaPngOf(noise, false);
}

TEST(PictureImport, TheSearchGivesUpColoursAndDitheringToFit) {
  Bytes noisy = NoisyPicture();
  ImportedPicture roomy = RequireImport(noisy);
  ImportedPicture tight = RequireImport(noisy, InDosRoom(20000));
  EXPECT_LE(tight.block.size(), 20000u);
  // The account must tell the user which number of colours was tried first and which --size would
  // keep more of them.
  EXPECT_NE(tight.summary.find("(248 did not fit; --size "), std::string::npos) << tight.summary;
  EXPECT_NE(tight.summary.find(" keeps 128 or more; in BBSAD.EXE it keeps "), std::string::npos) << tight.summary;
  EXPECT_NE(tight.summary.find(" left in BBSAD.COM"), std::string::npos) << tight.summary;
  EXPECT_LE(roomy.block.size(), PictureBlockCapacity);

  // The same file and room again, now with dithering asked for. The import must still succeed and
  // say that the dithering was dropped, not refuse the picture.
  PictureOptions dithered = InDosRoom(20000);
  dithered.dither = true;
  ImportedPicture plain = RequireImport(noisy, dithered);
  EXPECT_LE(plain.block.size(), 20000u);
  EXPECT_NE(plain.summary.find(", not dithered (it did not fit)"), std::string::npos) << plain.summary;

  // With room to spare, the dithering asked for is kept.
  PictureOptions roomyDither;
  roomyDither.dither = true;
  // Left at 200 x 60 the gradient covers 12,000 pixels, against 108,800 in the noisy picture, so
  // the block has no reason to lose its dithering.
  roomyDither.fit.scaling = tools::Scaling::None;
  Bytes gradient = test::RgbaPngOf(test::PhotoLikePicture(200, 60, 3), false);
  std::string summary = RequireImport(gradient, roomyDither).summary;
  EXPECT_NE(summary.find(", dithered, "), std::string::npos) << summary;
}

TEST(PictureImport, WhatCannotFitIsRefusedWithTheSizes) {
  Bytes photo = test::JpegOf(test::PhotoLikePicture(640, 200, 13), test::JpegKind::Baseline);
  tools::Result<ImportedPicture> refused = tools::ImportPicture(photo, InDosRoom(5000));
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.problem().place, "");
  // A reference into refused, which lives to the end of the test.
  const std::string& rule = refused.problem().rule;
  EXPECT_EQ(rule.rfind("even its simplest rendering (1 colour, smoothed) makes a block of ", 0), 0u) << rule;
  EXPECT_NE(rule.find(" bytes, and BBSAD.COM has room for 5,000: use a picture with larger areas of one colour"),
            std::string::npos)
      << rule;
  EXPECT_EQ(rule.find('\n'), std::string::npos);
}

TEST(PictureImport, TooLargeAPictureIsRefusedBeforeItIsRead) {
  PictureOptions options;
  // One side is a single pixel over the limit and the other well below it, so one long side is
  // enough for a refusal.
  options.largestSide = 100;
  tools::Result<ImportedPicture> refused =
      tools::ImportPicture(test::RgbaPngOf(test::PhotoLikePicture(101, 20, 1), false), options);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.problem().rule, "picture is 101 x 20 pixels, at most 100 on a side");
}

TEST(PicturePreview, ShowsTheBlockThroughItsPaletteWithTheBandOnRequest) {
  ImportedPicture imported = RequireImport(test::RgbaPngOf(test::FlatLogoPicture(640, 200), false));
  for (bool band : {false, true}) {
    tools::Result<Bytes> png = tools::PreviewOfBlock(imported.block, band);
    ASSERT_TRUE(png.ok()) << png.problem().rule;
    tools::Result<RgbaPicture> preview = tools::ReadPicture(png.value());
    ASSERT_TRUE(preview.ok());
    ASSERT_EQ(preview.value().width, 640);
    ASSERT_EQ(preview.value().height, 200);
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 640; ++x) {
        const uint8_t* shown = preview.value().at(x, y);
        // The outline is one pixel wide: rows 172 and 199 from the left to the right edge of the
        // band, and between them just the two edge columns. Pixels inside the band are not outline
        // and must show the block's own colour.
        bool edge = (y == tools::TextBandTop || y == 199) ? x >= tools::TextBandLeft && x <= tools::TextBandRight
                                                          : y > tools::TextBandTop && (x == tools::TextBandLeft ||
                                                                                       x == tools::TextBandRight);
        if (band && edge) {
          ASSERT_EQ(std::vector<uint8_t>(shown, shown + 3),
                    std::vector<uint8_t>(tools::BandOutline, tools::BandOutline + 3));
          continue;
        }
        // The palette holds three six-bit components an entry, so the index is multiplied by 3 and
        // each component is widened to 8 bits before it is compared.
        const uint8_t* entry = &imported.picture.palette[3u * imported.picture.at(x, y)];
        for (int c = 0; c < 3; ++c) {
          ASSERT_EQ(shown[c], tools::WidenSixBits(entry[c])) << x << "," << y;
        }
      }
    }
  }
  // A hundred zero bytes are not a block; the preview must answer with a problem instead of a
  // picture.
  EXPECT_FALSE(tools::PreviewOfBlock(Bytes(100, 0), false).ok());
}

}  // namespace

namespace {

// A missing file is recorded by name and gives no bytes, so the import that follows fails too. The
// path is relative to the top of the source tree.
Bytes TreeFile(const std::string& name) {
  tools::Result<Bytes> file = tools::ReadWholeFile("tests/tools/picture/pictures/" + name);
  EXPECT_TRUE(file.ok()) << name;
  return file.ok() ? file.value() : Bytes{};
}

TEST(PictureImport, AnAnimationsSummarySaysItsFirstFrameWasTaken) {
  ImportedPicture gif = RequireImport(TreeFile("editor-anim.gif"));
  EXPECT_EQ(gif.summary.rfind("48 x 30 (the first of 3 frames) scaled to ", 0), 0u) << gif.summary;
  ImportedPicture still = RequireImport(TreeFile("editor-alpha.webp"));
  EXPECT_EQ(still.summary.find("frames"), std::string::npos) << still.summary;
}

// A white glow on transparency: over black its gradient is many greys,
// where an all-or-nothing alpha left one flat white shape.
TEST(PictureImport, AGlowLogoKeepsItsGradient) {
  RgbaPicture glow(300, 100);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 300; ++x) {
      // The division by 3 turns the circle into an ellipse of 150 x 50 around the centre. Alpha is
      // 255 in the middle, 0 at x = 0 and 128 halfway at x = 225, where 127.5 is rounded up.
      // Without the max, the corners would give negative values, which wrap to bright ones in the
      // cast.
      double distance = std::hypot((x - 150) / 3.0, y - 50) / 50.0;
      uint8_t* pixel = glow.at(x, y);
      pixel[0] = pixel[1] = pixel[2] = 255;
      pixel[3] = static_cast<uint8_t>(std::lround(255 * std::max(0.0, 1.0 - distance)));
    }
  }
  ImportedPicture imported = RequireImport(test::RgbaPngOf(glow));
  std::set<uint8_t> used(imported.picture.pixels.begin(), imported.picture.pixels.end());
  // Counts the background too. Alpha cut to on or off would leave 2 colours here, far from 40.
  EXPECT_GE(used.size(), 40u) << imported.summary;
}

}  // namespace
