// Nearest-neighbour scaling of 32-bit pixels, for windows drawn without a
// GPU.
#pragma once

#include <cstdint>
#include <vector>

namespace app {

struct PixelBuffer {
  uint32_t* pixels;
  int width;
  int height;
  int pitch;  // bytes per row
};

class NearestScaler {
 public:
  void Scale(const uint32_t* source, int sourceWidth, int sourceHeight, const PixelBuffer& out);

 private:
  std::vector<uint8_t> runs_;  // output columns per source column
  int outputWidth_ = 0;
  int sourceWidth_ = 0;
  std::vector<uint32_t> expandedRow_;
};

}  // namespace app
