// make("gif"): the show's frames, as the board's page hands them out
// headless, into the GIF that bbsad --headless --record NAME.gif writes
// for the same board and keys (its default size, 960 x 720). Frames in,
// bytes out; the pictures are coded in turn, as the page has no threads.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "front/gif/gif_encoder.h"
#include "front/gif/gif_frame_pictures.h"
#include "front/scaled_picture.h"

namespace workshop {

class ShowGif {
 public:
  // bbsad's GIF without --scale: 3 x 320 by 3 x 240 for every mode.
  static constexpr front::PictureSize Size{960, 720};

  ShowGif();
  // The next displayed frame: `dots` (width x height DAC entries, as the
  // screen shows them) and its DAC (768 six-bit components).
  void Add(const uint8_t* dots, int width, int height, const uint8_t* dac);
  // The last frame's picture and the trailer; then bytes() is the file.
  void Finish();
  const std::vector<uint8_t>& bytes() { return encoder_.bytes(); }

 private:
  void Take(const uint8_t* dots, int width, int height, const uint8_t* dac);

  front::GifEncoder encoder_;
  front::GifFramePictures pictures_;
  std::vector<uint8_t> scaled_;
  // The last frame, when it began no picture.
  std::vector<uint8_t> lastDots_;
  int lastWidth_ = 0;
  int lastHeight_ = 0;
  std::array<uint8_t, 768> lastDac_{};
};

}  // namespace workshop
