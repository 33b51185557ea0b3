#include "web/workshop/cut_files.h"

#include <zlib.h>

#include <cstdint>

namespace workshop {
namespace {

constexpr size_t PngSignatureBytes = 8;
constexpr size_t PngChunkFrameBytes = 12;  // length, type, CRC

uint32_t Big32(const uint8_t* bytes) {
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

bool IsRestartOrStuffing(uint8_t code) {
  return code == 0x00 || (code >= 0xD0 && code <= 0xD7);
}

}  // namespace

bool JpegEndsBeforeItsEnd(const tools::Bytes& file) {
  size_t at = 2;  // after SOI
  for (;;) {
    // A marker: FFh (any number of fill bytes), then its code; stray bytes
    // between segments are passed over, as the host's decoder does.
    while (at < file.size() && file[at] != 0xFF) ++at;
    while (at < file.size() && file[at] == 0xFF) ++at;
    if (at >= file.size()) return true;
    const uint8_t code = file[at++];
    if (code == 0xD9) return false;                          // EOI
    if (code == 0x01 || (code >= 0xD0 && code <= 0xD7)) continue;  // TEM, RSTn: no length
    if (file.size() - at < 2) return true;
    const size_t length = size_t{file[at]} << 8 | file[at + 1];
    if (file.size() - at < length) return true;
    at += length;
    if (code != 0xDA) continue;
    // SOS: its scan data runs to the next marker that is no stuffed FFh and
    // no restart.
    while (at + 1 < file.size() && (file[at] != 0xFF || IsRestartOrStuffing(file[at + 1]) || file[at + 1] == 0xFF)) {
      ++at;
    }
    if (at + 1 >= file.size()) return true;
  }
}

PngEnd PngEndOf(const tools::Bytes& file) {
  if (file.size() < PngSignatureBytes) return PngEnd::CutInChunk;
  size_t at = PngSignatureBytes;
  while (at < file.size()) {
    if (file.size() - at < PngChunkFrameBytes) return PngEnd::CutInChunk;
    const uint32_t length = Big32(&file[at]);
    if (length > file.size() - at - PngChunkFrameBytes) return PngEnd::CutInChunk;
    if (Big32(&file[at + 4]) == 0x49454E44) return PngEnd::Whole;  // IEND
    at += PngChunkFrameBytes + length;
  }
  return PngEnd::CutAtChunk;
}

tools::Bytes WithPngEnd(tools::Bytes file) {
  const uint8_t type[] = {'I', 'E', 'N', 'D'};
  const uint32_t crc = static_cast<uint32_t>(crc32(crc32(0, Z_NULL, 0), type, 4));
  const uint8_t chunk[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8),
                           uint8_t(crc)};
  file.insert(file.end(), std::begin(chunk), std::end(chunk));
  return file;
}

GifEnd GifEndOf(const tools::Bytes& file) {
  constexpr size_t HeaderBytes = 13;  // signature, logical screen
  constexpr uint8_t ColourTableFlag = 0x80;
  auto tableBytes = [](uint8_t flags) { return size_t{3} << ((flags & 7) + 1); };
  if (file.size() < HeaderBytes) return GifEnd::Cut;
  size_t at = HeaderBytes;
  if (file[10] & ColourTableFlag) at += tableBytes(file[10]);
  // Data sub-blocks, each a length byte and that many bytes, to a length 0.
  auto skipBlocks = [&]() {
    while (at < file.size() && file[at] != 0) at += size_t{file[at]} + 1;
    if (at >= file.size()) return false;
    ++at;
    return true;
  };
  for (;;) {
    if (at >= file.size()) return GifEnd::Cut;
    const uint8_t introducer = file[at++];
    if (introducer == 0x3B) return GifEnd::NoPicture;  // trailer
    if (introducer == 0x21) {                          // extension: its label, its blocks
      if (++at > file.size() || !skipBlocks()) return GifEnd::Cut;
      continue;
    }
    if (introducer != 0x2C) return GifEnd::Unknown;
    constexpr size_t DescriptorBytes = 9;
    if (file.size() - at < DescriptorBytes + 1) return GifEnd::Cut;
    const uint8_t flags = file[at + 8];
    at += DescriptorBytes;
    if (flags & ColourTableFlag) at += tableBytes(flags);
    ++at;  // the LZW minimum code size
    return at <= file.size() && skipBlocks() ? GifEnd::Picture : GifEnd::Cut;
  }
}

}  // namespace workshop
