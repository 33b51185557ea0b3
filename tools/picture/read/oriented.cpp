// The pixels turned and mirrored as an EXIF orientation says, apart from
// the reading of the tag, so that a reader without libexif can use it.
#include <cstring>

#include "tools/picture/read/orientation.h"

namespace tools {

RgbaPicture Oriented(const RgbaPicture& stored, int orientation) {
  if (orientation <= 1 || orientation > 8) {
    return stored;
  }
  int w = stored.width;
  int h = stored.height;
  bool turned = orientation >= 5;
  RgbaPicture shown(turned ? h : w, turned ? w : h);
  shown.frames = stored.frames;
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      int sx = x;
      int sy = y;
      switch (orientation) {
        case 2: sx = w - 1 - x; break;                 // mirrored left to right
        case 3: sx = w - 1 - x; sy = h - 1 - y; break;  // turned half round
        case 4: sy = h - 1 - y; break;                 // mirrored top to bottom
        case 5: sx = y; sy = x; break;                 // mirrored about the main diagonal
        case 6: sx = y; sy = h - 1 - x; break;         // to be turned a quarter clockwise
        case 7: sx = w - 1 - y; sy = h - 1 - x; break;  // mirrored about the other diagonal
        case 8: sx = w - 1 - y; sy = x; break;         // to be turned a quarter anticlockwise
      }
      std::memcpy(shown.at(x, y), stored.at(sx, sy), 4);
    }
  }
  return shown;
}

}  // namespace tools
