// Test mode runs as fast as it can, but gives the browser a moment every
// few hundredths of a second, so that the page stays responsive.
#pragma once

#include "front/frame_sink.h"
#include "web/browser.h"

namespace web {

class Breather final : public front::FrameSink {
 public:
  static constexpr Clock::duration Interval = std::chrono::milliseconds(50);

  void Consume(const pc::Frame& frame) override;

 private:
  Clock::time_point last_ = Now();
};

}  // namespace web
