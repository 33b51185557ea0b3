// The picture import on any file bytes. The finished-logo path: whatever
// the indexed import accepts is 640 x 200 with 6-bit components; its block,
// if it fits in 65,535 bytes, decodes to the same palette and pixels through
// both the tools' strict decoder and the show's own decoder on a software PC.
// The whole import (any picture, fitted and rendered into a DOS room): a
// block within the room that keeps every rule of the show and decodes in
// the show as in the tools, or one line.
//
// Chunk checksums would stop nearly every mutation at the first chunk, so
// each input is tried as it is and again with every CRC made right.
#include <zlib.h>

#include <algorithm>
#include <string>

#include "pc/machine.h"
#include "pc/services.h"
#include "pc/vga/vga.h"
#include "program/scene/picture.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_target.h"
#include "tools/picture/decoder.h"
#include "tools/picture/encoder.h"
#include "tools/picture/import.h"
#include "tools/picture/rules.h"
#include "tools/picture/png_import.h"
#include "program/video/vga.h"

namespace {

using tools::Bytes;

constexpr size_t SignatureBytes = 8;

uint32_t BigEndianAt(const Bytes& bytes, size_t at) {
  return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 |
         bytes[at + 3];
}

// The file with the CRC of every whole chunk after the signature recomputed.
Bytes WithRightChecksums(Bytes file) {
  size_t at = SignatureBytes;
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

void RequireOneLine(const tools::Problem& problem) {
  fuzz::Require(!problem.rule.empty(), "a problem without a rule");
  fuzz::Require((problem.place + problem.rule).find('\n') == std::string::npos,
                "a problem of more than one line");
}

void RequireSameAsTheShowDecodes(const Bytes& block, const tools::IndexedPicture& picture) {
  static pc::Machine machine;
  pc::ScopedMachine bind(machine);
  EnterUnchainedMode();
  DecodePictureOf(block.data(), static_cast<uint16_t>(block.size()));
  const pc::VideoMemory& memory = machine.vga().memory;
  for (int plane = 0; plane < tools::PlaneCount; ++plane) {
    for (int k = 0; k < tools::PlaneRowBytes * tools::PictureHeight; ++k) {
      int x = tools::PlaneCount * (k % tools::PlaneRowBytes) + plane;
      int y = k / tools::PlaneRowBytes;
      fuzz::Require(memory.Plane(plane, static_cast<uint16_t>(PictureStartOffset + k)) == picture.at(x, y),
                    "the show's decoder gives other pixels than were encoded");
    }
  }
}

// Small enough that a fuzzing run stays quick: pictures of a few hundred
// pixels a side, a handful of colours.
constexpr size_t FuzzRoom = 20000;

void CheckWholeImport(const Bytes& file) {
  tools::PictureOptions options;
  options.colours = 6;
  options.largestSide = 300;
  options.dosRoom = FuzzRoom;
  tools::Result<tools::ImportedPicture> imported = tools::ImportPicture(file, options);
  if (!imported.ok()) {
    RequireOneLine(imported.problem());
    return;
  }
  const Bytes& block = imported.value().block;
  fuzz::Require(block.size() <= FuzzRoom, "a block over the DOS room");
  fuzz::Require(imported.value().summary.find('\n') == std::string::npos, "an account of more than one line");
  tools::Result<tools::IndexedPicture> decoded = tools::DecodePictureBlock(block);
  fuzz::Require(decoded.ok(), "the strict decoder refuses an imported block");
  fuzz::Require(!tools::CheckPictureRules(decoded.value()).has_value(), "an imported block breaks a rule of the show");
  fuzz::Require(decoded.value().pixels == imported.value().picture.pixels, "the block is not the imported picture");
  RequireSameAsTheShowDecodes(block, decoded.value());
}

void Check(const Bytes& file) {
  CheckWholeImport(file);
  tools::Result<tools::IndexedPicture> imported = tools::ImportIndexedPng(file);
  if (!imported.ok()) {
    RequireOneLine(imported.problem());
    return;
  }
  const tools::IndexedPicture& picture = imported.value();
  fuzz::Require(picture.pixels.size() == size_t{tools::PictureWidth} * tools::PictureHeight,
                "an imported picture is not 640 x 200");
  fuzz::Require(std::all_of(picture.palette.begin(), picture.palette.end(),
                            [](uint8_t c) { return c <= tools::LargestComponent; }),
                "an imported palette component is above 63");
  if (std::optional<tools::Problem> problem = tools::CheckPictureRules(picture)) {
    RequireOneLine(*problem);
  }
  tools::Result<Bytes> block = tools::EncodePictureBlock(picture);
  if (!block.ok()) {
    RequireOneLine(block.problem());
    return;
  }
  fuzz::Require(block.value().size() <= PictureBlockCapacity, "a block over 65,535 bytes");
  tools::Result<tools::IndexedPicture> decoded = tools::DecodePictureBlock(block.value());
  fuzz::Require(decoded.ok(), "the strict decoder refuses an encoded block");
  fuzz::Require(decoded.value().palette == picture.palette, "the palette does not come back");
  fuzz::Require(decoded.value().pixels == picture.pixels, "the pixels do not come back");
  RequireSameAsTheShowDecodes(block.value(), picture);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes file(data, data + size);
  Check(file);
  Bytes repaired = WithRightChecksums(file);
  if (repaired != file) {
    Check(repaired);
  }
  return 0;
}
