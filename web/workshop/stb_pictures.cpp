// PNG, JPEG and GIF in the workshop page through stb_image (Debian's
// libstb-dev), which its WebAssembly build has where the host has libpng,
// libjpeg and giflib: the sides are checked from the header before any
// pixel is decoded, as on the host. PNG, GIF and BMP give the host's
// pixels (a 16-bit PNG's samples reduced to 8 bits by the host's rule, not
// stb_image's); a JPEG may differ by a shade (another DCT). A file cut short
// gets the host's words (cut_files.h).
#include <stb_image.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "tools/picture/read/orientation.h"
#include "tools/picture/read/readers.h"
#include "web/workshop/cut_files.h"
#include "web/workshop/eighths_shrink.h"
#include "web/workshop/sixteen_bit_samples.h"

namespace tools {
namespace {

Result<RgbaPicture> ReadByStb(const Bytes& file, const ReadLimits& limits, const std::string& format) {
  int width = 0;
  int height = 0;
  int channels = 0;
  const int size = static_cast<int>(file.size());
  if (!stbi_info_from_memory(file.data(), size, &width, &height, &channels)) {
    return Problem{"", "not a readable " + format + " file"};
  }
  if (std::optional<Problem> problem = CheckPictureSides(width, height, limits)) {
    return *problem;
  }
  const bool sixteenBits = stbi_is_16_bit_from_memory(file.data(), size) != 0;
  std::unique_ptr<void, void (*)(void*)> decoded(
      sixteenBits ? static_cast<void*>(stbi_load_16_from_memory(file.data(), size, &width, &height, &channels, 4))
                  : static_cast<void*>(stbi_load_from_memory(file.data(), size, &width, &height, &channels, 4)),
      stbi_image_free);
  if (decoded == nullptr) {
    const char* reason = stbi_failure_reason();
    return Problem{"", "not a readable " + format + " file: " + (reason != nullptr ? reason : "unknown error")};
  }
  RgbaPicture picture(width, height);
  if (sixteenBits) {
    const auto* samples = static_cast<const stbi_us*>(decoded.get());
    std::transform(samples, samples + picture.pixels.size(), picture.pixels.begin(), workshop::EightBitSample);
  } else {
    const auto* samples = static_cast<const stbi_uc*>(decoded.get());
    std::copy(samples, samples + picture.pixels.size(), picture.pixels.begin());
  }
  return picture;
}

// The orientation in a JPEG's EXIF segment (APP1), 1 if it has none.
int JpegOrientation(const Bytes& file) {
  for (size_t at = 2; at + 4 <= file.size() && file[at] == 0xFF && file[at + 1] != 0xDA;) {
    const size_t length = size_t(file[at + 2]) << 8 | file[at + 3];
    if (length < 2 || at + 2 + length > file.size()) {
      break;
    }
    if (file[at + 1] == 0xE1 && length > 8 && std::memcmp(&file[at + 4], "Exif\0", 6) == 0) {
      return OrientationOfExif(&file[at + 4], length - 2);
    }
    at += 2 + length;
  }
  return 1;
}

bool Unreadable(const Result<RgbaPicture>& read) {
  return !read.ok() && read.problem().rule.rfind("not a readable ", 0) == 0;
}

}  // namespace

// A PNG cut short ends early in the host's words; one whose chunks are
// whole but whose IEND is missing is read, as the host reads it.
Result<RgbaPicture> ReadPngPicture(const Bytes& file, const ReadLimits& limits) {
  const workshop::PngEnd end = workshop::PngEndOf(file);
  Result<RgbaPicture> read =
      ReadByStb(end == workshop::PngEnd::CutAtChunk ? workshop::WithPngEnd(file) : file, limits, "PNG");
  if (end != workshop::PngEnd::Whole && Unreadable(read)) {
    return Problem{"", "not a readable PNG file: the file ends early"};
  }
  return read;
}

// The host refuses a JPEG cut anywhere before its end marker, once its
// sides are known to be within bounds; a large one it decodes smaller, and
// it turns one as its EXIF orientation says.
Result<RgbaPicture> ReadJpegPicture(const Bytes& file, const ReadLimits& limits) {
  Result<RgbaPicture> read = ReadByStb(file, limits, "JPEG");
  if ((read.ok() || Unreadable(read)) && workshop::JpegEndsBeforeItsEnd(file)) {
    return Problem{"", "not a readable JPEG file: Premature end of JPEG file"};
  }
  if (!read.ok()) {
    return read;
  }
  const int orientation = JpegOrientation(file);
  const bool turned = orientation >= 5;
  const RgbaPicture& stored = read.value();
  const unsigned eighths = DecodedEighths(stored.width, stored.height, limits, turned);
  RgbaPicture shown = Oriented(eighths < 8 ? workshop::ShrunkToEighths(stored, eighths) : stored, orientation);
  if (eighths < 8) {
    shown.fileWidth = turned ? stored.height : stored.width;
    shown.fileHeight = turned ? stored.width : stored.height;
  }
  return shown;
}

// The host reads a GIF to the end of its first picture.
Result<RgbaPicture> ReadGifPicture(const Bytes& file, const ReadLimits& limits) {
  const workshop::GifEnd end = workshop::GifEndOf(file);
  if (end == workshop::GifEnd::NoPicture) {
    return Problem{"", "GIF file holds no picture"};
  }
  Result<RgbaPicture> read = ReadByStb(file, limits, "GIF");
  if (end == workshop::GifEnd::Cut && (read.ok() || Unreadable(read))) {
    return Problem{"", "not a readable GIF file: the file ends early"};
  }
  return read;
}

}  // namespace tools
