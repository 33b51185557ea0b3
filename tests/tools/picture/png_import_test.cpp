// A finished logo's import and rules: what a PNG must be to be taken as it
// is, the palette's 6-bit components and fixed entries, the empty text band;
// the message that says what keeps a file from being taken as it is.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/tools/default_imports.h"
#include "tests/tools/png_writer.h"
#include "tests/tools/sample_content.h"
#include "tools/picture/decoder.h"
#include "tools/picture/import.h"
#include "tools/picture/png_import.h"

namespace {

using tools::Bytes;
using tools::Problem;

// Builds PNG files from one good sample logo and checks what the importers accept, refuse and
// return. SampleSpec gives the sample as an editable layout; SamplePngWith applies a change to it
// before writing, so a refused file differs from a good one just where its case says. The refusal
// table goes through ImportExactLogo, which also holds a file to the fixed palette entries and the
// empty text band. The later tests use ImportIndexedPng for palette and pixel values, or
// BuildPictureBlock for the way from file to finished block.
test::PngLayout SampleSpec() {
  tools::IndexedPicture picture = test::SamplePicture();
  test::PngLayout layout;
  layout.palette = test::WidenedPalette(picture.palette);
  layout.rows = picture.pixels;
  return layout;
}

// The change edits the layout by reference before WritePng runs, so the file is built from the
// changed fields and not patched afterwards.
Bytes SamplePngWith(const std::function<void(test::PngLayout&)>& change) {
  test::PngLayout layout = SampleSpec();
  change(layout);
  return test::WritePng(layout);
}

// The rows lie end to end, 640 bytes each: pixel 475,199 is byte 640 * 199 + 475 = 127835.
Bytes SamplePngWithPixel(int x, int y, uint8_t value) {
  return SamplePngWith([=](test::PngLayout& layout) { layout.rows[static_cast<size_t>(640 * y + x)] = value; });
}

// The file is a function, so its bytes are made when the test runs and not when the table is
// registered. In the expected problem the place is empty unless one pixel is at fault.
struct RefusalCase {
  std::string name;
  std::function<Bytes()> file;
  Problem problem;
};

// Test names say what a case is; the bytes would say nothing.
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class PictureRefusals : public testing::TestWithParam<RefusalCase> {};

TEST_P(PictureRefusals, NameThePlaceAndTheRule) {
  tools::Result<tools::IndexedPicture> exact = tools::ImportExactLogo(GetParam().file());
  ASSERT_FALSE(exact.ok());
  // Compares the place and the full wording, so a changed message has to be changed in the table
  // too.
  EXPECT_EQ(exact.problem(), GetParam().problem);
}

// Widening turns 32 into 128 | 2 = 130 and 33 into 132 | 2 = 134, so 131 comes from no 6-bit
// value; 62 and 63 give 251 and 255, so neither does 254. The glyph and background cases use
// WidenComponent to get past that rule and reach the one on fixed entries. The two pixel cases are
// opposite corners of the band, which shows that its bounds are inclusive.
INSTANTIATE_TEST_SUITE_P(
    Picture, PictureRefusals,
    testing::Values(
        RefusalCase{"NotAPng", [] { return Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0}; },
                    {"", "not a PNG file"}},
        RefusalCase{"Narrower", [] { return SamplePngWith([](test::PngLayout& s) { s.width = 320; }); },
                    {"", "image is 320 x 200 pixels, must be 640 x 200"}},
        RefusalCase{"Taller", [] { return SamplePngWith([](test::PngLayout& s) { s.height = 201; }); },
                    {"", "image is 640 x 201 pixels, must be 640 x 200"}},
        RefusalCase{"Truecolour",
                    [] {
                      return SamplePngWith([](test::PngLayout& s) {
                        s.colourType = 2;
                        s.palette.clear();
                      });
                    },
                    {"", "colour type is 2 (truecolour), must be 3 (indexed colour)"}},
        RefusalCase{"Greyscale",
                    [] {
                      return SamplePngWith([](test::PngLayout& s) {
                        s.colourType = 0;
                        // PNG does not allow a PLTE chunk in a greyscale file, so the palette goes
                        // along with the colour type.
                        s.palette.clear();
                      });
                    },
                    {"", "colour type is 0 (greyscale), must be 3 (indexed colour)"}},
        RefusalCase{"IndexedOfFourBits",
                    [] {
                      return SamplePngWith([](test::PngLayout& s) {
                        s.bitDepth = 4;
                        // A 4-bit index reaches 16 entries and PNG allows no longer PLTE at that
                        // depth. The sample's rows, one byte per pixel, do not suit it either.
                        s.palette.resize(16);
                        s.rows.clear();
                      });
                    },
                    {"", "bit depth is 4, must be 8"}},
        RefusalCase{"ComponentNotA6BitWidening",
                    [] { return SamplePngWith([](test::PngLayout& s) { s.palette[7][1] = 131; }); },
                    {"", "palette entry 7 green is 131, not a 6-bit value widened to 8 bits "
                         "(v << 2 | v >> 4; 32 widens to 130)"}},
        RefusalCase{"ComponentOf8BitsBetweenWidenings",
                    [] { return SamplePngWith([](test::PngLayout& s) { s.palette[200][2] = 254; }); },
                    {"", "palette entry 200 blue is 254, not a 6-bit value widened to 8 bits "
                         "(v << 2 | v >> 4; 63 widens to 255)"}},
        RefusalCase{"GlyphEntryOff",
                    [] { return SamplePngWith([](test::PngLayout& s) { s.palette[32][2] = tools::WidenComponent(28); }); },
                    {"", "palette entry 32 is (6,10,28), must be (6,10,27)"}},
        RefusalCase{"BackgroundNotBlack",
                    [] { return SamplePngWith([](test::PngLayout& s) { s.palette[0][0] = tools::WidenComponent(1); }); },
                    {"", "palette entry 0 is (1,0,0), must be (0,0,0)"}},
        RefusalCase{"StarEntryOff",
                    [] { return SamplePngWith([](test::PngLayout& s) { s.palette[253] = {0, 0, 0}; }); },
                    {"", "palette entry 253 is (0,0,0), must be (37,37,37)"}},
        // Entries past a short PLTE are black, so the star entries are wrong.
        RefusalCase{"ShortPlteLeavesStarEntriesBlack",
                    [] { return SamplePngWith([](test::PngLayout& s) { s.palette.resize(128); }); },
                    {"", "palette entry 251 is (0,0,0), must be (16,16,16)"}},
        RefusalCase{"PixelAtTheBandsTopLeft", [] { return SamplePngWithPixel(156, 172, 1); },
                    {"pixel 156,172", "is 1, must be 0: the text pages are drawn over rows 172..199, "
                                      "columns 156..475"}},
        RefusalCase{"PixelAtTheBandsBottomRight", [] { return SamplePngWithPixel(475, 199, 255); },
                    {"pixel 475,199", "is 255, must be 0: the text pages are drawn over rows 172..199, "
                                      "columns 156..475"}}),
    [](const auto& tested) { return tested.param.name; });

TEST(PictureImport, ACutOffFileIsNotReadable) {
  Bytes png = test::PngOfPicture(test::SamplePicture());
  // Half the file still has the PNG signature, so the refusal is about reading it and not the "not
  // a PNG file" of the table above.
  png.resize(png.size() / 2);
  tools::Result<Bytes> block = test::BuildPictureBlock(png);
  ASSERT_FALSE(block.ok());
  EXPECT_EQ(block.problem().place, "");
  EXPECT_EQ(block.problem().rule.rfind("not a readable PNG file: ", 0), 0u) << block.problem().rule;
}

TEST(PictureImport, PixelsJustOutsideTheBandAreAllowed) {
  // One pixel left of column 156, one right of column 475, and two in row 171 just above the band:
  // a bound that is off by one fails here.
  for (auto [x, y] : {std::pair{155, 172}, {476, 199}, {300, 171}, {156, 171}}) {
    tools::Result<Bytes> block = test::BuildPictureBlock(SamplePngWithPixel(x, y, 77));
    EXPECT_TRUE(block.ok()) << x << "," << y << ": " << block.problem().rule;
  }
}

TEST(PictureImport, ComponentsAre8BitValuesShiftedRightByTwo) {
  tools::IndexedPicture picture = test::SamplePicture();
  // The values include both ends of the 6-bit range. Widened they are 255, 4 and 0, and a shift
  // right by two gives 63, 1 and 0 again.
  picture.palette[3 * 100] = 63;
  picture.palette[3 * 100 + 1] = 1;
  picture.palette[3 * 100 + 2] = 0;
  tools::Result<tools::IndexedPicture> imported = tools::ImportIndexedPng(test::PngOfPicture(picture));
  ASSERT_TRUE(imported.ok()) << imported.problem().rule;
  EXPECT_EQ(imported.value().palette, picture.palette);
  EXPECT_EQ(imported.value().pixels, picture.pixels);
}

TEST(PictureImport, EntriesPastAShortPlteAreBlack) {
  test::PngLayout layout = SampleSpec();
  // Keeps entries 0 to 99. ImportExactLogo would refuse this file for its black star entries, so
  // the test calls ImportIndexedPng.
  layout.palette.resize(100);
  layout.rows[5] = 150;  // an index past the PLTE is allowed
  tools::Result<tools::IndexedPicture> imported = tools::ImportIndexedPng(test::WritePng(layout));
  ASSERT_TRUE(imported.ok()) << imported.problem().rule;
  EXPECT_EQ(imported.value().at(5, 0), 150);
  // Component 299 is the last one the file still holds; it must come through unchanged, while
  // blackness starts at 300.
  EXPECT_EQ(imported.value().palette[3 * 99 + 2], test::SamplePicture().palette[3 * 99 + 2]);
  for (size_t i = 3 * 100; i < 768; ++i) {
    // ASSERT stops at the first wrong component instead of reporting up to 468 of them.
    ASSERT_EQ(imported.value().palette[i], 0) << "component " << i;
  }
}

TEST(PictureImport, InterlacedFilesGiveTheSamePixels) {
  tools::IndexedPicture picture = test::SamplePicture();
  // An interlaced PNG stores its pixels in several passes, so the importer has to put them back
  // into row order.
  tools::Result<tools::IndexedPicture> imported =
      tools::ImportIndexedPng(test::PngOfPicture(picture, /*interlaced=*/true));
  ASSERT_TRUE(imported.ok()) << imported.problem().rule;
  EXPECT_EQ(imported.value().pixels, picture.pixels);
}

TEST(PictureImport, AGoodLogoBecomesABlockOfItsPixelsAndPalette) {
  tools::IndexedPicture picture = test::SamplePicture();
  tools::Result<Bytes> block = test::BuildPictureBlock(test::PngOfPicture(picture));
  ASSERT_TRUE(block.ok()) << block.problem().rule;
  // The block is judged by what it decodes to, not by its bytes, so a different but valid encoding
  // would still pass.
  tools::Result<tools::IndexedPicture> decoded = tools::DecodePictureBlock(block.value());
  ASSERT_TRUE(decoded.ok()) << decoded.problem().rule;
  EXPECT_EQ(decoded.value().pixels, picture.pixels);
  EXPECT_EQ(decoded.value().palette, picture.palette);
}

}  // namespace
