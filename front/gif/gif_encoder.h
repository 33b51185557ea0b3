// An animated GIF written picture by picture through giflib: one logical
// screen, then for each picture a graphics control block (its delay, drawn
// over what is there) and the changed rectangle of the canvas, LZW-coded,
// with a local colour table when its colours are not the global ones.
// There is no loop extension: the GIF plays once and keeps its last picture.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/frames/recorded_picture.h"

struct GifFileType;

namespace app {

// 256 colours, 8-bit red, green, blue.
using GifColours = std::array<uint8_t, 768>;
GifColours GifColoursFromDac(const std::array<uint8_t, 768>& dac);

struct GifRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

class GifEncoder {
 public:
  // Writes the header to `out` (kept open by the caller); throws FatalError
  // naming `target` on a write error, here and below.
  GifEncoder(std::FILE* out, PictureSize size, const GifColours& global, std::string target);
  ~GifEncoder();
  GifEncoder(const GifEncoder&) = delete;
  GifEncoder& operator=(const GifEncoder&) = delete;

  // Draws `rect` of `canvas` (size.width x size.height colour indices) for
  // `delay` centiseconds, in `colours`.
  void AddPicture(const uint8_t* canvas, GifRect rect, const GifColours& colours,
                  uint16_t delay);
  // Writes the trailer.
  void Finish();

 private:
  [[noreturn]] void Fail(int error);

  // What giflib writes through: the stream, and the reason its last write
  // failed (0 when none), kept at once (errno is gone by the time giflib
  // returns).
  struct Sink {
    std::FILE* out = nullptr;
    int error = 0;
  };

  Sink sink_;
  GifFileType* gif_ = nullptr;
  PictureSize size_;
  GifColours global_;
  std::string target_;
};

}  // namespace app
