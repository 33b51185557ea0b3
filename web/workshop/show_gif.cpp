/*
 * Scales frames to 960 x 720 and feeds them through the frame pictures to the encoder; a frame
 * that begins no picture is only copied, for Finish to use if it proves the last.
 */
#include "web/workshop/show_gif.h"

#include <algorithm>

namespace workshop {

// encoder_ must stay declared before pictures_, which is constructed with it.
ShowGif::ShowGif()
    : encoder_({Size.width, Size.height}), pictures_({Size.width, Size.height}, encoder_) {}

void ShowGif::Add(const uint8_t* dots, int width, int height, const uint8_t* dac) {
  if (pictures_.Arrive()) {
    Take(dots, width, height, dac);
    return;
  }
  lastDots_.assign(dots, dots + size_t(width) * size_t(height));
  lastWidth_ = width;
  lastHeight_ = height;
  std::copy(dac, dac + lastDac_.size(), lastDac_.begin());
}

void ShowGif::Take(const uint8_t* dots, int width, int height, const uint8_t* dac) {
  std::array<uint8_t, 768> components;
  std::copy(dac, dac + components.size(), components.begin());
  const front::PictureView view = front::ScalePicture({width, height, dots}, Size, scaled_);
  pictures_.Take(view.dacEntries, front::GifColoursFromDac(components));
}

void ShowGif::Finish() {
  // This check comes before both Finish calls, while a picture can still be added.
  if (pictures_.LastFrameMissing()) Take(lastDots_.data(), lastWidth_, lastHeight_, lastDac_.data());
  pictures_.Finish();
  encoder_.Finish();
}

}  // namespace workshop
