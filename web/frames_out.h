// frames-out: each displayed frame as the screen shows it (DAC entries and
// the DAC), handed to the page that holds this one.
#pragma once

#include "front/frame_sink.h"
#include "front/screen_picture.h"

namespace web {

class FramesOut final : public front::FrameSink {
 public:
  void Consume(const pc::Frame& frame) override;

 private:
  front::ScreenPicture picture_;
};

}  // namespace web
