// PNG files, coded by host/'s PNG coder: 8-bit RGB pictures, and the
// recorder's 8-bit palette pictures, a quarter of the data, coded for speed.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "front/screen_picture.h"

namespace app {

// Writes width x height RGB bytes as a PNG marked sRGB, unfiltered and
// quickly compressed; throws FatalError on failure.
void WriteRgbPng(const std::filesystem::path& path, int width, int height,
                 const std::vector<uint8_t>& rgb);

// The PNG of a picture of DAC entries with the 256 colours of `dac`,
// widened to 8 bits: 8-bit palette, no filter, zlib's fastest level with
// run-length matching (the pictures are runs of colour), into `png`
// (reused). Throws FatalError when the coder fails.
void EncodePalettePng(const front::PictureView& picture, const std::array<uint8_t, 768>& dac,
                      std::vector<uint8_t>& png);

// Writes `bytes` as the file `path`; throws FatalError naming `path` and
// the reason (a full disk) on failure.
void WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

}  // namespace app
