// bbsad_picture_quality: how close the logo's colours come to the picture,
// beside ImageMagick's colour reduction at the same block size. For photos,
// flat-colour logos and pixel art made here, each fitted to the show and
// rendered into two rooms (BBSAD.COM's, and the picture block's whole
// 65,535 bytes), it prints the colours kept and the mean Oklab distance
// (x 100) of the opaque pixels to the fitted picture: ours, and
// ImageMagick's `-colors N` (with its default dithering and with +dither)
// for the largest N whose block, coded the same way, is no larger than
// ours; and the median colours of the photos in each room.
//
//   bbsad_picture_quality [CONVERT]   (default: ImageMagick's convert on PATH)
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "content/block_limits.h"
#include "tests/tools/picture_files.h"
#include "tools/picture/colour/mapping.h"
#include "tools/common/file_io.h"
#include "tools/picture/colour/oklab.h"
#include "tools/picture/palette_order.h"
#include "tools/picture/encoder.h"
#include "tools/picture/fit.h"
#include "tools/picture/import.h"
#include "tools/picture/read/readers.h"
#include "tools/picture/png_import.h"

namespace {

namespace fs = std::filesystem;
using tools::Bytes;
using tools::RgbaPicture;

// L runs from 0 for black to 100 for white; a and b are 0 for greys.
struct Lab {
  double L, a, b;
};

// sRGB (8 bits) to CIE L*a*b* under D65.
Lab LabOf(uint8_t r8, uint8_t g8, uint8_t b8) {
  // The matrix below holds for linear light only, so the sRGB curve is undone first.
  double r = tools::LinearOfSrgb(r8);
  double g = tools::LinearOfSrgb(g8);
  double b = tools::LinearOfSrgb(b8);
  // Each axis is divided by that of D65 white. For white the three factors add up to 0.95047, so x
  // is 1, as y and z are, and the result is L = 100, a = b = 0.
  double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
  double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
  // Near black a straight line replaces the cube root, whose slope has no bound at 0. Black gives
  // 16 / 116, which the 116 * f(y) - 16 below turns into L = 0.
  auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// The mean Oklab distance (x 100) over the fitted picture's opaque pixels.
double MeanOklabError(const RgbaPicture& reference, const RgbaPicture& shown) {
  // Both pictures are walked by the reference's size, so the shown one must be at least as large.
  double total = 0;
  size_t counted = 0;
  for (int y = 0; y < reference.height; ++y) {
    for (int x = 0; x < reference.width; ++x) {
      const uint8_t* want = reference.at(x, y);
      // Only the reference's alpha decides what counts; the shown picture's alpha is not looked
      // at.
      if (want[3] < tools::OpaqueAlpha) {
        continue;
      }
      const uint8_t* got = shown.at(x, y);
      tools::Oklab p = tools::OklabOfSrgb(want[0], want[1], want[2]);
      tools::Oklab q = tools::OklabOfSrgb(got[0], got[1], got[2]);
      total += 100 * std::sqrt((p.L - q.L) * (p.L - q.L) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b));
      ++counted;
    }
  }
  // A picture without an opaque pixel has the error 0 instead of a division by zero.
  return counted == 0 ? 0 : total / static_cast<double>(counted);
}

// The mean CIE76 distance over the fitted picture's opaque pixels.
[[maybe_unused]] double MeanLabError(const RgbaPicture& reference, const RgbaPicture& shown) {
  double total = 0;
  size_t counted = 0;
  for (int y = 0; y < reference.height; ++y) {
    for (int x = 0; x < reference.width; ++x) {
      const uint8_t* want = reference.at(x, y);
      if (want[3] < tools::OpaqueAlpha) {
        continue;
      }
      const uint8_t* got = shown.at(x, y);
      Lab p = LabOf(want[0], want[1], want[2]);
      Lab q = LabOf(got[0], got[1], got[2]);
      // Not multiplied by 100 as the Oklab distance is, since L here already runs to 100.
      total += std::sqrt((p.L - q.L) * (p.L - q.L) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b));
      ++counted;
    }
  }
  return counted == 0 ? 0 : total / static_cast<double>(counted);
}

// Turns palette numbers back into RGBA for the error measure. The picture must have the show's
// full size, as the result is allocated at that size and filled by position.
RgbaPicture ShownPicture(const tools::IndexedPicture& picture) {
  RgbaPicture shown(tools::PictureWidth, tools::PictureHeight);
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    for (size_t c = 0; c < 3; ++c) {
      // The palette is flat, three 6-bit components an entry: entry 10 is at 30, 31 and 32. Each
      // is widened to 8 bits to be compared with the reference.
      shown.pixels[4 * i + c] = tools::WidenComponent(picture.palette[3u * picture.pixels[i] + c]);
    }
    shown.pixels[4 * i + 3] = 255;
  }
  return shown;
}

// One reduction's outcome: its mean Oklab error, the size of its coded block and the number of
// colours left after rounding to 6 bits.
struct Rendered {
  double error = 0;
  size_t block = 0;
  int colours = 0;
};

// ImageMagick's picture as the show would hold it: its colours rounded to 6
// bits, put into the free entries as ours are, coded into a block.
Rendered AsTheShowHoldsIt(const RgbaPicture& reference, const RgbaPicture& reduced) {
  std::map<uint32_t, uint8_t> numberOf;
  std::vector<tools::SixBitColour> palette;
  // Numbers start at 1 for colours; 0 stays for the pixels that are skipped as not opaque.
  tools::ColourNumbers numbers(reference.pixels.size() / 4, 0);
  for (int y = 0; y < reference.height; ++y) {
    for (int x = 0; x < reference.width; ++x) {
      // Asks the reference and not the reduced picture, so that both contestants are measured and
      // coded over the same opaque pixels.
      if (reference.at(x, y)[3] < tools::OpaqueAlpha) {
        continue;
      }
      const uint8_t* pixel = reduced.at(x, y);
      tools::SixBitColour six{tools::NearestSixBits(pixel[0]), tools::NearestSixBits(pixel[1]),
                              tools::NearestSixBits(pixel[2])};
      // One byte for each component, so different colours never share a key: (63, 0, 1) becomes
      // 0x3F0001.
      uint32_t key = uint32_t{six.r} << 16 | uint32_t{six.g} << 8 | six.b;
      // emplace leaves a known colour's number alone and gives a new one the next number. Past 255
      // the cast wraps, but a palette that long is turned down below before its numbers are used.
      auto [found, added] = numberOf.emplace(key, static_cast<uint8_t>(palette.size() + 1));
      if (added) {
        palette.push_back(six);
      }
      numbers[static_cast<size_t>(y * reference.width + x)] = found->second;
    }
  }
  // Too many colours for the free entries. The largest possible block size makes BestWithin treat
  // this as not fitting, so it needs no case of its own there.
  if (palette.size() > static_cast<size_t>(tools::FreeEntryCount)) {
    return {1e9, SIZE_MAX, static_cast<int>(palette.size())};
  }
  tools::IndexedPicture picture = tools::AssignEntries(numbers, palette);
  return {MeanOklabError(reference, ShownPicture(picture)), tools::CodePictureBlock(picture).size(),
          static_cast<int>(palette.size())};
}

struct ImageMagick {
  std::string convert;
  fs::path work;

  // Writes to the same reduced.png each time, so a result must be read before the next call. None
  // means that the command failed or its output could not be read.
  std::optional<RgbaPicture> Reduce(const fs::path& input, int colours, bool dither) const {
    fs::path output = work / "reduced.png";
    // ImageMagick dithers unless told +dither, so the option is added only when dithering is not
    // wanted. PNG32: asks for 8-bit RGBA whatever the number of colours.
    std::string command = "'" + convert + "' '" + input.string() + "' " + (dither ? "" : "+dither ") + "-colors " +
                          std::to_string(colours) + " 'PNG32:" + output.string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) {
      return std::nullopt;
    }
    tools::Result<Bytes> file = tools::ReadWholeFile(output.string());
    if (!file.ok()) {
      return std::nullopt;
    }
    tools::Result<RgbaPicture> picture = tools::ReadPicture(file.value());
    return picture.ok() ? std::optional<RgbaPicture>(picture.value()) : std::nullopt;
  }

  // The most colours (of 1..248) whose block is at most `block` bytes.
  std::optional<Rendered> BestWithin(const RgbaPicture& reference, const fs::path& input, size_t block,
                                     bool dither) const {
    std::optional<Rendered> best;
    // A search by halving: `fits` is the largest count found to fit, with its result in `best`,
    // and `tooMany` the smallest found not to. It ends when they are neighbours, and relies on
    // blocks growing with the number of colours.
    int fits = 0;
    int tooMany = tools::FreeEntryCount + 1;
    while (tooMany - fits > 1) {
      // One colour is tried first, to learn whether anything fits at all. With 248 free entries
      // the next try is 1 + 248 / 2 = 125, then 63 if that was too large or 187 if it fitted.
      int colours = fits == 0 && !best ? 1 : fits + (tooMany - fits) / 2;
      std::optional<RgbaPicture> reduced = Reduce(input, colours, dither);
      if (!reduced) {
        return std::nullopt;
      }
      Rendered rendered = AsTheShowHoldsIt(reference, *reduced);
      if (rendered.block <= block) {
        fits = colours;
        best = rendered;
      } else if (colours == 1) {
        // If even one colour is too large, no higher count is tried.
        return std::nullopt;
      } else {
        tooMany = colours;
      }
    }
    return best;
  }
};

bool IsImageMagick(const std::string& convert) {
  // The pipeline's status is that of grep, so this is true only when the program's own version
  // text names ImageMagick; another program called convert is turned down.
  std::string command = "'" + convert + "' -version 2>/dev/null | grep -q ImageMagick";
  return std::system(command.c_str()) == 0;
}

std::string FindConvert(int argc, char** argv) {
  if (argc > 1) {
    // A path given by the user is returned untested; main tests it before use.
    return argv[1];
  }
  for (const char* candidate : {"/usr/bin/convert-im6.q16", "/usr/bin/convert", "convert"}) {
    if (IsImageMagick(candidate)) {
      return candidate;
    }
  }
  return "";
}

// The `photo` mark decides whether a sample's colours count towards the median.
struct Sample {
  std::string name;
  RgbaPicture picture;
  bool photo = false;
};

// Pixel art: a small flat picture drawn 4 times its size, as such art is
// posted.
RgbaPicture PixelArt(int width, int height) {
  RgbaPicture small = test::FlatLogoPicture(width, height);
  RgbaPicture big(width * 4, height * 4);
  for (int y = 0; y < big.height; ++y) {
    for (int x = 0; x < big.width; ++x) {
      // The integer division makes columns 0 to 3 read small column 0, 4 to 7 column 1, and so on;
      // rows likewise. Each copy moves the 4 bytes of one RGBA pixel.
      std::copy(small.at(x / 4, y / 4), small.at(x / 4, y / 4) + 4, big.at(x, y));
    }
  }
  return big;
}

struct Room {
  const char* name;
  std::optional<size_t> bytes;  // none: the block's own limit
};

}  // namespace

int main(int argc, char** argv) {
  std::string convert = FindConvert(argc, argv);
  if (convert.empty() || !IsImageMagick(convert)) {
    std::fprintf(stderr, "bbsad_picture_quality: ImageMagick's convert is not installed (apt-get install imagemagick)\n");
    // 77 is the status that test harnesses such as Automake's take as skipped, apart from the 1 of
    // a failed comparison.
    return 77;
  }
  std::string pattern = (fs::temp_directory_path() / "bbsad-quality-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's, so `pattern` has to be a writable string and
  // afterwards names the work folder.
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("bbsad_picture_quality");
    return 1;
  }
  ImageMagick magick{convert, pattern};
  std::vector<Sample> samples = {
      {"photo 1600 x 1200", test::PhotoLikePicture(1600, 1200, 9), true},
      {"photo 1024 x 768", test::PhotoLikePicture(1024, 768, 31), true},
      {"photo 640 x 480", test::PhotoLikePicture(640, 480, 5), true},
      {"photo 4000 x 3000", test::PhotoLikePicture(4000, 3000, 17), true},
      {"photo 1200 x 1600", test::PhotoLikePicture(1200, 1600, 23), true},
      {"flat logo 640 x 200", test::FlatLogoPicture(640, 200)},
      {"flat logo 1280 x 400", test::FlatLogoPicture(1280, 400)},
      {"flat logo 320 x 100", test::FlatLogoPicture(320, 100)},
      {"pixel art 160 x 50 x4", PixelArt(160, 50)},
  };
  const Room rooms[] = {{"BBSAD.COM's room", size_t{BBSAD_DOS_PICTURE_ROOM}}, {"the whole block", std::nullopt}};
  std::printf("Mean Oklab distance (x 100) of the opaque pixels to the fitted picture; ImageMagick's\n"
              "-colors N at the largest N whose block is no larger than ours.\n");
  // Counts the refused samples and each ImageMagick column that comes closer than ours; it decides
  // the closing line and the exit status.
  int worse = 0;
  for (const Room& room : rooms) {
    std::printf("\n%s: %s bytes\n", room.name,
                room.bytes ? std::to_string(*room.bytes).c_str() : std::to_string(PictureBlockCapacity).c_str());
    std::printf("%-22s %7s %7s %9s | %-22s | %-22s\n", "picture", "block", "colours", "ours", "ImageMagick -colors N",
                "ImageMagick +dither");
    std::vector<size_t> photoColours;
    for (const Sample& sample : samples) {
      tools::PictureOptions options;
      options.dosRoom = room.bytes;
      // The sample goes in as a PNG file's bytes, so the import's reader takes part as well.
      tools::Result<tools::ImportedPicture> ours =
          tools::ImportPicture(test::RgbaPngOf(sample.picture, false), options);
      if (!ours.ok()) {
        std::printf("%-22s refused: %s\n", sample.name.c_str(), ours.problem().rule.c_str());
        ++worse;
        continue;
      }
      // The yardstick for both sides: the sample fitted with default options, before any colour is
      // reduced.
      RgbaPicture reference = tools::FitPicture(sample.picture, {}).canvas;
      double ourError = MeanOklabError(reference, ShownPicture(ours.value().picture));
      fs::path input = magick.work / "fitted.png";
      Bytes png = test::RgbaPngOf(reference, true);
      // The stream is a temporary that closes at the end of this statement, so the file is
      // complete before ImageMagick reads it. It starts from the fitted picture, which leaves only
      // the colour reduction to compare.
      std::ofstream(input, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                   static_cast<std::streamsize>(png.size()));
      std::string columns[2];
      // Dithering goes first and into column 0, in the order of the printed headings.
      for (int dither = 1; dither >= 0; --dither) {
        std::optional<Rendered> theirs = magick.BestWithin(reference, input, ours.value().block.size(), dither == 1);
        char text[64];
        if (theirs) {
          std::snprintf(text, sizeof text, "%8.3f (N %3d, %6zu)", theirs->error, theirs->colours, theirs->block);
          // Adds 1 when ImageMagick is strictly closer; a tie is not held against ours.
          worse += theirs->error < ourError;
        } else {
          std::snprintf(text, sizeof text, "%22s", "nothing fits");
        }
        columns[1 - dither] = text;
      }
      std::set<uint8_t> used(ours.value().picture.pixels.begin(), ours.value().picture.pixels.end());
      // Entry 0 is not counted as one of the picture's colours.
      used.erase(0);
      if (sample.photo) {
        photoColours.push_back(used.size());
      }
      std::printf("%-22s %7zu %7zu %9.3f | %s | %s\n", sample.name.c_str(), ours.value().block.size(), used.size(),
                  ourError, columns[0].c_str(), columns[1].c_str());
    }
    std::sort(photoColours.begin(), photoColours.end());
    if (!photoColours.empty()) {
      // With five photos this is the third of the sorted counts; with an even number, after a
      // refusal, it is the upper of the middle two.
      std::printf("median colours of the photos: %zu\n", photoColours[photoColours.size() / 2]);
    }
  }
  fs::remove_all(magick.work);
  std::printf("\n%s\n", worse == 0 ? "ours is at most equal in every case" : "ImageMagick is closer in some case");
  return worse == 0 ? 0 : 1;
}
