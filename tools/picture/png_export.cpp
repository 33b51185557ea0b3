/*
 * Hands the pixels to the host's PNG encoder and turns its failure text, if it returns one, into a
 * Problem.
 */
#include "tools/picture/png_export.h"

#include <string>

#include "host/png_encoder.h"

namespace tools {

Result<Bytes> EncodeRgbPng(int width, int height, const std::vector<uint8_t>& rgb) {
  Bytes png;
  if (std::optional<std::string> failure =
          host::EncodePng({width, height, rgb.data()}, {}, png)) {
    return Problem{"", "cannot make the PNG: " + *failure};
  }
  return png;
}

}  // namespace tools
