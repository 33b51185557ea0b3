/*
 * Picks what to show: text is drawn into the member buffer, while other modes give a view straight
 * into the frame's pixels, without a copy.
 */
#include "front/screen_picture.h"

#include <span>

#include "front/text/text_renderer.h"

namespace front {

ScreenPicture::ScreenPicture() : text_(TextPictureDots) {}

PictureView ScreenPicture::Compose(const pc::Frame& frame, uint64_t blinkFrame) {
  if (frame.mode == pc::DisplayMode::Text03h) {
    RenderTextScreen(frame, blinkFrame, std::span<uint8_t, TextPictureDots>(text_));
    return {TextPictureWidth, TextPictureHeight, text_.data()};
  }
  return {pc::GraphicsWidth, pc::GraphicsHeight, frame.pixels.data()};
}

}  // namespace front
