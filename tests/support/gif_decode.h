// Reads an animated GIF back with giflib: every picture drawn over the
// canvas as a browser would (disposal "leave in place", transparent dots
// leaving the canvas as it is), with its delay.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace app_test {

struct GifPicture {
  int delay = 0;  // centiseconds
  bool localColours = false;
  bool transparent = false;  // has a transparent index, whose dots show the canvas
  int left = 0, top = 0, width = 0, height = 0;
  uint8_t topLeft[3] = {};      // the canvas's first dot after this picture
  std::vector<uint8_t> canvas;  // RGB of the whole screen after it, if kept
};

struct DecodedGif {
  bool ok = false;
  std::string error;
  int width = 0;
  int height = 0;
  bool loops = false;  // has a NETSCAPE2.0 loop extension
  std::vector<GifPicture> pictures;
  std::vector<uint8_t> finalCanvas;  // RGB after the last picture

  int TotalDelay() const;
  const uint8_t* At(size_t picture, int x, int y) const {
    return &pictures[picture].canvas[(size_t(y) * size_t(width) + size_t(x)) * 3];
  }
};

// `keepCanvases`: every picture's whole canvas (memory: pictures x size).
DecodedGif DecodeGif(const std::filesystem::path& path, bool keepCanvases = false);

}  // namespace app_test
