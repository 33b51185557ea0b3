/*
 * Chooses the size of a recorded picture from format, scale and mode, and scales the composed
 * screen to it when the two differ.
 */
#include "app/frames/recorded_picture.h"

#include "front/text/text_renderer.h"

namespace app {
namespace {

// The 4:3 picture of the graphics modes, and of text, at 1 x.
constexpr PictureSize GraphicsUnit{pc::GraphicsWidth, 240};
constexpr PictureSize TextUnit{front::TextPictureWidth, 540};

}  // namespace

// At scale 2 a directory gets 640 x 480 graphics and 1440 x 1080 text; a single file gets 640 x
// 480 for both, since its size cannot change midway.
PictureSize RecordedPictureSize(RecordFormat format, std::optional<int> scale, bool text) {
  if (IsSingleFile(format)) {
    const int factor = scale.value_or(DefaultFileScale);
    return {GraphicsUnit.width * factor, GraphicsUnit.height * factor};
  }
  if (!scale) {
    return text ? PictureSize{front::TextPictureWidth, front::TextPictureHeight}
                : PictureSize{pc::GraphicsWidth, pc::GraphicsHeight};
  }
  const PictureSize unit = text ? TextUnit : GraphicsUnit;
  return {unit.width * *scale, unit.height * *scale};
}

front::PictureView RecordedPicture::Compose(const pc::Frame& frame, uint64_t blinkFrame) {
  const front::PictureView screen = screen_.Compose(frame, blinkFrame);
  const PictureSize size =
      RecordedPictureSize(format_, scale_, frame.mode == pc::DisplayMode::Text03h);
  // At equal size the screen's own view is passed on and scaled_ stays untouched.
  if (size.width == screen.width && size.height == screen.height) return screen;
  return ScalePicture(screen, size, scaled_);
}

}  // namespace app
