/*
 * Composes each frame with its own number and hands it out with its DAC.
 */
#include "web/frames_out.h"

#include "web/browser.h"

namespace web {

void FramesOut::Consume(const pc::Frame& frame) {
  const front::PictureView view = picture_.Compose(frame, frame.number);
  HandOutFrame(view.dacEntries, view.width, view.height, frame.dac.data());
}

}  // namespace web
