// The picture readers (PNG, JPEG, GIF, BMP, WebP) and the
// fitting on any file bytes: a picture within the side limit whose pixel
// buffer matches its size, or one line; a fitted picture keeps the text band
// clear and has only opaque and transparent pixels.
//
// PNG chunk checksums would stop nearly every mutation at the first chunk, so
// each input is tried as it is and again with every CRC made right.
#include <zlib.h>

#include <string>

#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_target.h"
#include "tools/picture/fit.h"
#include "tools/picture/read/readers.h"

namespace {

using tools::Bytes;

// Pictures of a few hundred pixels a side keep a fuzzing run quick.
constexpr int LargestFuzzSide = 400;

uint32_t BigEndianAt(const Bytes& bytes, size_t at) {
  return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

Bytes WithRightPngChecksums(Bytes file) {
  if (tools::FormatOfFile(file) != tools::PictureFormat::Png) {
    return file;
  }
  size_t at = 8;
  while (at + 12 <= file.size()) {
    uint32_t length = BigEndianAt(file, at);
    if (length > file.size() - at - 12) {
      break;
    }
    size_t crcAt = at + 8 + length;
    uLong crc = crc32(0, file.data() + at + 4, static_cast<uInt>(length + 4));
    for (int i = 0; i < 4; ++i) {
      file[crcAt + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    }
    at = crcAt + 4;
  }
  return file;
}

void Check(const Bytes& file) {
  tools::Result<tools::RgbaPicture> read = tools::ReadPicture(file, {LargestFuzzSide});
  if (!read.ok()) {
    const tools::Problem& problem = read.problem();
    fuzz::Require(!problem.rule.empty(), "a problem without a rule");
    fuzz::Require((problem.place + problem.rule).find('\n') == std::string::npos, "a problem of more than one line");
    return;
  }
  const tools::RgbaPicture& picture = read.value();
  fuzz::Require(picture.width >= 1 && picture.height >= 1, "a picture without pixels");
  fuzz::Require(picture.width <= LargestFuzzSide && picture.height <= LargestFuzzSide, "a picture over the limit");
  fuzz::Require(picture.pixels.size() == size_t{4} * static_cast<size_t>(picture.width) *
                                              static_cast<size_t>(picture.height),
                "pixels that do not match the size");
  for (bool underText : {false, true}) {
    tools::FitOptions options;
    options.underText = underText;
    tools::FittedPicture fitted = tools::FitPicture(picture, options);
    fuzz::Require(!tools::CoversTextBand(fitted.canvas), "a fitted picture covers the text band");
    for (size_t i = 3; i < fitted.canvas.pixels.size(); i += 4) {
      fuzz::Require(fitted.canvas.pixels[i] == 0 || fitted.canvas.pixels[i] == 255, "a half-transparent pixel");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes file(data, data + size);
  Check(file);
  Bytes repaired = WithRightPngChecksums(file);
  if (repaired != file) {
    Check(repaired);
  }
  return 0;
}
