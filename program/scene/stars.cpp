// The star field: offsets from a 16-bit add-and-rotate generator, plotted
// once on the pixels the picture left 0.
#include "program/scene/stars.h"

#include "program/video/vga.h"

const uint8_t StarColours[3] = {255, 253, 251};
uint16_t RandomSeed = 0;
uint16_t StarTable[StarCount];

uint16_t NextRandom() {
  uint16_t s = static_cast<uint16_t>(RandomSeed + 0x9248);
  s = static_cast<uint16_t>((s >> 3) | (s << 13));  // rotate right by 3
  RandomSeed = s;
  return s;
}

void BuildStarTable() {
  for (uint16_t n = 0; n < StarCount; ++n) {
    uint16_t v;
    do {
      v = NextRandom();
    } while (v > StarOffsetLimit);
    StarTable[n] = v;
  }
}

void DrawStars() {
  // Triples: star 3 t + k lies on plane k; plane 3 gets none.
  for (uint16_t t = 0; t < StarCount / 3; ++t) {
    for (uint8_t k = 0; k < 3; ++k) {
      uint16_t offset = StarTable[3 * t + k];
      if (GetPlanePixel(k, offset) == 0) {
        PutPlanePixel(k, offset, StarColours[k]);
      }
    }
  }
}
