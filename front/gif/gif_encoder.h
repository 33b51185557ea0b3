// An animated GIF (GIF89a) coded picture by picture into bytes: one logical
// screen with a global table chosen as gif_global_table.h says, then each
// picture as what changed since the one before (gif_picture_coder.h).
// There is no loop extension: the GIF plays once and keeps its last
// picture. Frames in, bytes out: the caller takes the bytes as they come.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "front/gif/gif_frame_pictures.h"
#include "front/gif/gif_global_table.h"
#include "front/gif/gif_picture_coder.h"

namespace front {

GifColours GifColoursFromDac(const std::array<uint8_t, 768>& dac);

// The GIF's header: signature, logical screen and `global` as its global
// colour table. And its trailer. What comes between is pictures
// (GifPictureCoder).
void AppendGifHeader(GifSize size, const GifColours& global, std::vector<uint8_t>& out);
void AppendGifTrailer(std::vector<uint8_t>& out);

// Longer than a GIF's 16 bits hold, a delay goes on in pictures that
// change nothing.
inline constexpr uint64_t GifLongestDelay = UINT16_MAX;

class GifEncoder final : public GifPictureSink {
 public:
  explicit GifEncoder(GifSize size);

  // Shows `dots` (size.width x size.height indices into `colours`) for
  // `delay` centiseconds.
  void AddPicture(const uint8_t* dots, const GifColours& colours, uint64_t delay);
  void Show(const uint8_t* dots, const GifColours& colours, uint64_t delay) override {
    AddPicture(dots, colours, delay);
  }
  // Codes the trailer.
  void Finish();

  // The bytes coded and not yet taken; the caller clears what it has taken.
  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  // Writes the header and the pictures held until the table was chosen.
  void StartFile();

  GifSize size_;
  GifGlobalTable global_;
  std::vector<uint8_t> held_;
  std::vector<uint8_t> bytes_;
  GifPictureCoder coder_;
  // What the pictures so far leave on screen.
  std::vector<uint8_t> canvas_;
  GifColours canvasColours_{};
  bool started_ = false;
};

}  // namespace front
