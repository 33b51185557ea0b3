// The pictures sysops have beyond plain RGB files: phone photos with an EXIF
// orientation (1..8, both byte orders, JPEG and PNG), pictures with an ICC
// profile, BMP of every header and coding (bit fields after a V3 header, V2,
// V3 with alpha, V4, V5, 16-bit 565, RLE8 as an editor saves it, RLE4 with
// skips), WebP still and animated, animated GIF, CMYK and YCCK JPEG.
#include <gtest/gtest.h>

#include <lcms2.h>
#include <png.h>
#include <webp/encode.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/tools/picture_files.h"
#include "tests/tools/png_writer.h"
#include "tools/picture/read/readers.h"

namespace {

using tools::Bytes;
using tools::RgbaPicture;

Bytes FileFromTree(const std::string& name) {
  std::ifstream in(std::string("tests/tools/picture/pictures/") + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

RgbaPicture Read(const Bytes& file) {
  tools::Result<RgbaPicture> read = tools::ReadPicture(file);
  if (!read.ok()) {
    ADD_FAILURE() << read.problem().rule;
    return {};
  }
  return read.value();
}

struct Rgb {
  int r, g, b;
};

void ExpectNear(const uint8_t* pixel, Rgb want, int tolerance, const std::string& what) {
  EXPECT_NEAR(pixel[0], want.r, tolerance) << what;
  EXPECT_NEAR(pixel[1], want.g, tolerance) << what;
  EXPECT_NEAR(pixel[2], want.b, tolerance) << what;
}

// ---- EXIF orientation ------------------------------------------------------

constexpr Rgb Red{230, 30, 30};
constexpr Rgb Green{30, 200, 40};
constexpr Rgb Blue{30, 40, 220};
constexpr Rgb White{250, 250, 250};

// 32 x 16, as the camera stored it: four flat quarters (red, green above;
// blue, white below), on JPEG block boundaries.
RgbaPicture Quarters() {
  RgbaPicture picture(32, 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 32; ++x) {
      Rgb c = y < 8 ? (x < 16 ? Red : Green) : (x < 16 ? Blue : White);
      uint8_t* pixel = picture.at(x, y);
      pixel[0] = static_cast<uint8_t>(c.r), pixel[1] = static_cast<uint8_t>(c.g), pixel[2] = static_cast<uint8_t>(c.b);
      pixel[3] = 255;
    }
  }
  return picture;
}

// A TIFF header and IFD0 holding only the orientation, as cameras write it
// (Intel or Motorola byte order).
Bytes ExifWithOrientation(int orientation, bool bigEndian) {
  auto put16 = [&](Bytes& out, int v) {
    if (bigEndian) {
      out.push_back(static_cast<uint8_t>(v >> 8)), out.push_back(static_cast<uint8_t>(v));
    } else {
      out.push_back(static_cast<uint8_t>(v)), out.push_back(static_cast<uint8_t>(v >> 8));
    }
  };
  auto put32 = [&](Bytes& out, uint32_t v) {
    if (bigEndian) {
      put16(out, static_cast<int>(v >> 16)), put16(out, static_cast<int>(v & 0xFFFF));
    } else {
      put16(out, static_cast<int>(v & 0xFFFF)), put16(out, static_cast<int>(v >> 16));
    }
  };
  Bytes tiff = bigEndian ? Bytes{'M', 'M'} : Bytes{'I', 'I'};
  put16(tiff, 42);
  put32(tiff, 8);
  put16(tiff, 1);       // one entry
  put16(tiff, 0x0112);  // Orientation
  put16(tiff, 3);       // SHORT
  put32(tiff, 1);
  put16(tiff, orientation);
  put16(tiff, 0);
  put32(tiff, 0);  // no next IFD
  return tiff;
}

struct Orientation {
  int tag;
  int width, height;            // as shown
  Rgb topLeft, topRight, bottomLeft;
};

void PrintTo(const Orientation& o, std::ostream* out) { *out << o.tag; }

class Orientations : public testing::TestWithParam<Orientation> {};

TEST_P(Orientations, TurnAPhotoAsItIsToBeShown) {
  const Orientation& o = GetParam();
  for (bool bigEndian : {false, true}) {
    RgbaPicture shown =
        Read(test::JpegOf(Quarters(), test::JpegKind::Baseline, 95, {ExifWithOrientation(o.tag, bigEndian), {}}));
    ASSERT_EQ(shown.width, o.width) << bigEndian;
    ASSERT_EQ(shown.height, o.height) << bigEndian;
    ExpectNear(shown.at(1, 1), o.topLeft, 12, "top left");
    ExpectNear(shown.at(shown.width - 2, 1), o.topRight, 12, "top right");
    ExpectNear(shown.at(1, shown.height - 2), o.bottomLeft, 12, "bottom left");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Exif, Orientations,
    testing::Values(Orientation{1, 32, 16, Red, Green, Blue}, Orientation{2, 32, 16, Green, Red, White},
                    Orientation{3, 32, 16, White, Blue, Green}, Orientation{4, 32, 16, Blue, White, Red},
                    Orientation{5, 16, 32, Red, Blue, Green}, Orientation{6, 16, 32, Blue, Red, White},
                    Orientation{7, 16, 32, White, Green, Blue}, Orientation{8, 16, 32, Green, White, Red}),
    [](const auto& tested) { return std::to_string(tested.param.tag); });

// A PNG with its eXIf chunk, as phones that save PNG screenshots write it.
Bytes PngWith(const RgbaPicture& picture, const Bytes& exif, const Bytes& profile) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  Bytes out;
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, size_t size) {
        auto* bytes = static_cast<Bytes*>(png_get_io_ptr(p));
        bytes->insert(bytes->end(), data, data + size);
      },
      nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!exif.empty()) {
    png_set_eXIf_1(png, info, static_cast<png_uint_32>(exif.size()), const_cast<png_bytep>(exif.data()));
  }
  if (!profile.empty()) {
    png_set_iCCP(png, info, "wide", PNG_COMPRESSION_TYPE_BASE, profile.data(), static_cast<png_uint_32>(profile.size()));
  }
  png_write_info(png, info);
  for (int y = 0; y < picture.height; ++y) {
    png_write_row(png, picture.at(0, y));
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// A photo shot on its side is decoded at the fraction its upright shape
// needs: 3000 x 1000 stored, shown 1000 x 3000, fits as 67 x 200, so 1/4
// keeps twice that (as it lies, it would fit as 600 x 200 and need 1/2).
TEST(PictureForms, AJpegOnItsSideIsDecodedAtTheFractionItsShownShapeNeeds) {
  RgbaPicture stored(3000, 1000);
  for (size_t i = 0; i < stored.pixels.size(); i += 4) {
    stored.pixels[i] = static_cast<uint8_t>(i / 4 % 3000 / 12);
    stored.pixels[i + 3] = 0xFF;
  }
  tools::ReadLimits limits;
  limits.fitWidth = 640;
  limits.fitHeight = 200;
  for (int tag : {1, 6, 8}) {
    tools::Result<RgbaPicture> read = tools::ReadJpegPicture(
        test::JpegOf(stored, test::JpegKind::Baseline, 75, {ExifWithOrientation(tag, false), {}}), limits);
    ASSERT_TRUE(read.ok()) << read.problem().rule;
    const bool turned = tag >= 5;
    EXPECT_EQ(read.value().width, turned ? 250 : 1500) << tag;
    EXPECT_EQ(read.value().height, turned ? 750 : 500) << tag;
    EXPECT_EQ(read.value().fileWidth, turned ? 1000 : 3000) << tag;
    EXPECT_EQ(read.value().fileHeight, turned ? 3000 : 1000) << tag;
  }
}

TEST(PictureForms, PngOrientationFromItsExifChunk) {
  RgbaPicture shown = Read(PngWith(Quarters(), ExifWithOrientation(6, true), {}));
  ASSERT_EQ(shown.width, 16);
  ASSERT_EQ(shown.height, 32);
  ExpectNear(shown.at(0, 0), Blue, 0, "top left");
  ExpectNear(shown.at(15, 0), Red, 0, "top right");
}

// ---- ICC profiles ----------------------------------------------------------

// An RGB profile with sRGB's primaries and white but linear tone curves: a
// sample of 128 means half the light, which sRGB codes as 188.
Bytes LinearLightProfile() {
  cmsCIExyY white{0.3127, 0.3290, 1.0};
  cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
  cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
  cmsToneCurve* curves[3] = {linear, linear, linear};
  cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
  cmsUInt32Number size = 0;
  cmsSaveProfileToMem(profile, nullptr, &size);
  Bytes bytes(size);
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  cmsCloseProfile(profile);
  cmsFreeToneCurve(linear);
  return bytes;
}

RgbaPicture Flat(int width, int height, Rgb colour, int alpha = 255) {
  RgbaPicture picture(width, height);
  for (size_t i = 0; i < picture.pixels.size(); i += 4) {
    picture.pixels[i] = static_cast<uint8_t>(colour.r);
    picture.pixels[i + 1] = static_cast<uint8_t>(colour.g);
    picture.pixels[i + 2] = static_cast<uint8_t>(colour.b);
    picture.pixels[i + 3] = static_cast<uint8_t>(alpha);
  }
  return picture;
}

TEST(PictureForms, IccProfileIsConvertedToSrgb) {
  Bytes profile = LinearLightProfile();
  RgbaPicture png = Read(PngWith(Flat(16, 16, {128, 128, 128}, 200), {}, profile));
  ExpectNear(png.at(3, 3), {188, 188, 188}, 2, "PNG grey");
  EXPECT_EQ(png.at(3, 3)[3], 200) << "alpha kept";
  RgbaPicture jpeg = Read(test::JpegOf(Flat(16, 16, {128, 64, 128}), test::JpegKind::Baseline, 98, {{}, profile}));
  ExpectNear(jpeg.at(3, 3), {188, 137, 188}, 3, "JPEG colour");
  // Without the profile the same samples are taken as sRGB.
  ExpectNear(Read(PngWith(Flat(16, 16, {128, 128, 128}), {}, {})).at(3, 3), {128, 128, 128}, 0, "untagged");
}

TEST(PictureForms, DamagedProfileLeavesTheColours) {
  Bytes profile = LinearLightProfile();
  profile.resize(60);
  RgbaPicture read = Read(test::JpegOf(Flat(16, 16, {128, 128, 128}), test::JpegKind::Baseline, 98, {{}, profile}));
  ExpectNear(read.at(3, 3), {128, 128, 128}, 1, "taken as sRGB");
}

// ---- BMP --------------------------------------------------------------------

void Put(Bytes& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out.push_back(static_cast<uint8_t>(value >> (8 * i)));
  }
}

struct BmpForm {
  std::string name;
  uint32_t headerBytes;  // 40, 52, 56, 108, 124
  int bits;              // 16 or 32
  uint32_t masks[4];     // red, green, blue, alpha
  uint32_t compression;  // 3 or 6
  bool topDown = false;
};

void PrintTo(const BmpForm& form, std::ostream* out) { *out << form.name; }

int FieldMax(uint32_t mask) {
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
  }
  return static_cast<int>(mask);
}

int FieldShift(uint32_t mask) {
  int shift = 0;
  while (mask != 0 && ((mask >> shift) & 1) == 0) {
    ++shift;
  }
  return shift;
}

// A 5 x 3 BMP with bit fields whose pixel (x, y) holds level (x + 2y) of 6
// steps in each field; gives the file and what it shows.
std::pair<Bytes, RgbaPicture> BitFieldBmp(const BmpForm& form) {
  constexpr int W = 5;
  constexpr int H = 3;
  RgbaPicture expected(W, H);
  uint32_t rowBytes = (W * static_cast<uint32_t>(form.bits) + 31) / 32 * 4;
  Bytes pixels;
  for (int row = 0; row < H; ++row) {
    int y = form.topDown ? row : H - 1 - row;
    Bytes line;
    for (int x = 0; x < W; ++x) {
      uint32_t value = 0;
      for (int c = 0; c < 4; ++c) {
        if (form.masks[c] == 0) {
          expected.at(x, y)[c] = 255;
          continue;
        }
        int most = FieldMax(form.masks[c]);
        int level = ((x + 2 * y + c) % 6) * most / 5;
        value |= static_cast<uint32_t>(level) << FieldShift(form.masks[c]);
        expected.at(x, y)[c] = static_cast<uint8_t>(level * 255 / most);
      }
      Put(line, value, form.bits / 8);
    }
    line.resize(rowBytes, 0);
    pixels.insert(pixels.end(), line.begin(), line.end());
  }
  Bytes info;
  Put(info, form.headerBytes, 4);
  Put(info, W, 4);
  Put(info, static_cast<uint32_t>(form.topDown ? -H : H), 4);
  Put(info, 1, 2);
  Put(info, static_cast<uint32_t>(form.bits), 2);
  Put(info, form.compression, 4);
  Put(info, static_cast<uint32_t>(pixels.size()), 4);
  Put(info, 2835, 4), Put(info, 2835, 4), Put(info, 0, 4), Put(info, 0, 4);
  int masks = form.headerBytes >= 56 ? 4 : form.headerBytes >= 52 ? 3 : form.compression == 6 ? 4 : 3;
  for (int c = 0; c < masks; ++c) {
    Put(info, form.masks[c], 4);
  }
  if (form.headerBytes >= 108) {
    Put(info, 0x73524742, 4);  // 'sRGB'
    info.resize(form.headerBytes, 0);
  }
  Bytes file = {'B', 'M'};
  uint32_t pixelsAt = 14 + static_cast<uint32_t>(info.size());
  Put(file, pixelsAt + static_cast<uint32_t>(pixels.size()), 4);
  Put(file, 0, 4);
  Put(file, pixelsAt, 4);
  file.insert(file.end(), info.begin(), info.end());
  file.insert(file.end(), pixels.begin(), pixels.end());
  return {file, expected};
}

class BmpForms : public testing::TestWithParam<BmpForm> {};

TEST_P(BmpForms, ReadTheirBitFields) {
  auto [file, expected] = BitFieldBmp(GetParam());
  tools::Result<RgbaPicture> read = tools::ReadPicture(file);
  ASSERT_TRUE(read.ok()) << read.problem().rule;
  EXPECT_EQ(read.value().pixels, expected.pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Bmp, BmpForms,
    testing::Values(BmpForm{"V3BitFields32", 40, 32, {0xFF0000, 0xFF00, 0xFF, 0}, 3},
                    BmpForm{"V3BitFields16Rgb565", 40, 16, {0xF800, 0x07E0, 0x001F, 0}, 3},
                    BmpForm{"V3AlphaBitFields", 40, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 6},
                    BmpForm{"V2Header", 52, 32, {0xFF, 0xFF00, 0xFF0000, 0}, 3},
                    BmpForm{"V3HeaderWithAlpha", 56, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 3},
                    BmpForm{"V4Argb4444", 108, 16, {0x0F00, 0x00F0, 0x000F, 0xF000}, 3},
                    BmpForm{"V5", 124, 32, {0xFF000000, 0xFF0000, 0xFF00, 0xFF}, 3},
                    BmpForm{"V5TopDown", 124, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 3, true}),
    [](const auto& tested) { return tested.param.name; });

TEST(PictureForms, Rle8AsAnEditorSavesItEqualsTheUncompressed) {
  RgbaPicture coded = Read(FileFromTree("editor-rle8.bmp"));
  RgbaPicture plain = Read(FileFromTree("editor-8bit.bmp"));
  ASSERT_EQ(coded.width, 48);
  ASSERT_EQ(coded.height, 30);
  EXPECT_EQ(coded.pixels, plain.pixels);
}

// RLE4 of 6 x 3: a run of two alternating indices, a literal stretch, a
// skip that leaves pixels transparent, end of row and end of picture.
TEST(PictureForms, Rle4RunsLiteralsAndSkips) {
  Bytes codes = {
      6,    0x12,                    // bottom row: 1 2 1 2 1 2
      0,    0,                       // end of row
      0,    5,    0x34, 0x56, 0x70, 0,  // literal 3 4 5 6 7, padded to a word
      0,    2,    1,    1,           // skip 1 right, 1 up: the sixth pixel of row 1 stays empty
      2,    0x88,                    // top row from x = 6: past the edge, dropped
      0,    1,                       // end of picture
  };
  Bytes file = {'B', 'M'};
  uint32_t pixelsAt = 14 + 40 + 16 * 4;
  Put(file, pixelsAt + static_cast<uint32_t>(codes.size()), 4);
  Put(file, 0, 4);
  Put(file, pixelsAt, 4);
  Put(file, 40, 4), Put(file, 6, 4), Put(file, 3, 4), Put(file, 1, 2), Put(file, 4, 2), Put(file, 2, 4);
  Put(file, static_cast<uint32_t>(codes.size()), 4), Put(file, 0, 4), Put(file, 0, 4), Put(file, 16, 4), Put(file, 0, 4);
  for (uint32_t i = 0; i < 16; ++i) {
    Put(file, (i * 16) << 16 | (255 - i * 16) << 8 | i, 4);  // blue, green, red, 0
  }
  file.insert(file.end(), codes.begin(), codes.end());
  RgbaPicture read = Read(file);
  ASSERT_EQ(read.width, 6);
  ASSERT_EQ(read.height, 3);
  auto index = [&](int x, int y) { return read.at(x, y)[3] == 0 ? -1 : read.at(x, y)[2]; };
  for (int x = 0; x < 6; ++x) {
    EXPECT_EQ(index(x, 2), x % 2 == 0 ? 1 : 2) << x;
    EXPECT_EQ(index(x, 1), x < 5 ? x + 3 : -1) << x;
    EXPECT_EQ(index(x, 0), -1) << x;
  }
  EXPECT_EQ(read.at(0, 2)[0], 1 * 16);  // red from the table's third byte
}

// ---- WebP, animations --------------------------------------------------------

TEST(PictureForms, LosslessWebpExactly) {
  RgbaPicture picture = test::PhotoLikePicture(23, 11, 3);
  picture.at(4, 4)[3] = 0;
  picture.at(5, 4)[3] = 100;
  uint8_t* out = nullptr;
  size_t size = WebPEncodeLosslessRGBA(picture.pixels.data(), picture.width, picture.height, 4 * picture.width, &out);
  ASSERT_GT(size, 0u);
  Bytes file(out, out + size);
  WebPFree(out);
  RgbaPicture read = Read(file);
  EXPECT_EQ(read.frames, 1);
  ASSERT_EQ(read.width, 23);
  EXPECT_EQ(read.at(5, 4)[3], 100);
  EXPECT_EQ(read.at(2, 7)[0], picture.at(2, 7)[0]);
  EXPECT_EQ(read.at(2, 7)[1], picture.at(2, 7)[1]);
}

// pictures/make-pictures.sh: a red disc, its alpha 0.2 on the right half;
// the animations' later frames are the negative and the mirror image.
TEST(PictureForms, WebpAndAnimationsAsAnEditorSavesThem) {
  RgbaPicture still = Read(FileFromTree("editor-alpha.webp"));
  ASSERT_EQ(still.width, 48);
  EXPECT_GT(still.at(22, 15)[0], 150);
  EXPECT_LT(still.at(22, 15)[1], 80);
  EXPECT_NEAR(still.at(40, 15)[3], 51, 3);
  for (const char* name : {"editor-anim.webp", "editor-anim.gif"}) {
    RgbaPicture first = Read(FileFromTree(name));
    EXPECT_EQ(first.frames, 3) << name;
    ASSERT_EQ(first.width, 48) << name;
    EXPECT_GT(first.at(22, 15)[0], 150) << name << ": the first frame, not the negative";
    EXPECT_LT(first.at(22, 15)[1], 80) << name;
    EXPECT_LT(first.at(1, 1)[0], 80) << name << ": the gradient's dark end on the left, not mirrored";
  }
  EXPECT_EQ(Read(test::GifOf(Flat(4, 4, Red))).frames, 1);
}

// ---- CMYK --------------------------------------------------------------------

double MeanDifference(const RgbaPicture& a, const RgbaPicture& b) {
  double sum = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    if (i % 4 != 3) {
      sum += std::abs(a.pixels[i] - b.pixels[i]);
    }
  }
  return sum / static_cast<double>(a.pixels.size() * 3 / 4);
}

TEST(PictureForms, CmykAndYcckJpegsAreConverted) {
  RgbaPicture source = test::FlatLogoPicture(64, 32);
  for (test::JpegKind kind : {test::JpegKind::Cmyk, test::JpegKind::CmykPlain, test::JpegKind::Ycck}) {
    RgbaPicture read = Read(test::JpegOf(source, kind, 95));
    ASSERT_EQ(read.width, 64);
    EXPECT_LT(MeanDifference(read, source), 6.0) << static_cast<int>(kind);
    EXPECT_EQ(read.at(10, 10)[3], 255);
  }
  // As an editor saves it (Adobe's inverted form).
  RgbaPicture editor = Read(FileFromTree("editor-cmyk.jpg"));
  RgbaPicture same = Read(FileFromTree("editor-v5.bmp"));
  ASSERT_EQ(editor.width, same.width);
  EXPECT_LT(MeanDifference(editor, same), 8.0);
}

}  // namespace
