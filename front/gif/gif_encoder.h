// An animated GIF coded picture by picture into bytes through giflib: one
// logical screen, then for each picture a graphics control block (its delay,
// drawn over what is there) and the changed rectangle of the canvas,
// LZW-coded, with a local colour table when its colours are not the global
// ones. There is no loop extension: the GIF plays once and keeps its last
// picture. Frames in, bytes out: the caller takes the bytes as they come.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct GifFileType;

namespace front {

// 256 colours, 8-bit red, green, blue.
using GifColours = std::array<uint8_t, 768>;
GifColours GifColoursFromDac(const std::array<uint8_t, 768>& dac);

struct GifSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const GifSize&, const GifSize&) = default;
};

struct GifRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

class GifEncoder {
 public:
  // Codes the header. Throws std::runtime_error with giflib's reason, here
  // and below.
  GifEncoder(GifSize size, const GifColours& global);
  ~GifEncoder();
  GifEncoder(const GifEncoder&) = delete;
  GifEncoder& operator=(const GifEncoder&) = delete;

  // Draws `rect` of `canvas` (size.width x size.height colour indices) for
  // `delay` centiseconds, in `colours`.
  void AddPicture(const uint8_t* canvas, GifRect rect, const GifColours& colours,
                  uint16_t delay);
  // Codes the trailer.
  void Finish();

  // The bytes coded and not yet taken; the caller clears what it has taken.
  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  [[noreturn]] static void Fail(int error);

  std::vector<uint8_t> bytes_;
  GifFileType* gif_ = nullptr;
  GifSize size_;
  GifColours global_;
};

}  // namespace front
