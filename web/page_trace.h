// The trace of the page's test mode: the rows that bbsad --trace writes,
// gathered for <pre id="trace">.
#pragma once

#include <string>

#include "front/frame_sink.h"

namespace web {

class PageTrace final : public front::FrameSink {
 public:
  PageTrace();
  void Consume(const pc::Frame& frame) override;
  // The header and every row so far.
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace web
