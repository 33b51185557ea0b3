// PNG files of 8-bit RGB pictures (libpng).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "app/frames/screen_picture.h"

namespace app {

// Fills `rgb` (resized only when the size changes) with the picture's colours
// from the 6-bit DAC, widened to 8 bits.
void PictureToRgb(const PictureView& picture, const std::array<uint8_t, 768>& dac,
                  std::vector<uint8_t>& rgb);

// Writes width x height RGB bytes as a PNG; throws FatalError on failure.
void WriteRgbPng(const std::filesystem::path& path, int width, int height,
                 const std::vector<uint8_t>& rgb);

}  // namespace app
