// The trace of the page's test mode: the rows that bbsad --trace writes,
// gathered in memory for <pre id="trace">.
#pragma once

#include <cstdio>
#include <string_view>

#include "app/frames/frame_sink.h"

namespace web {

class PageTrace final : public app::FrameSink {
 public:
  PageTrace();
  ~PageTrace() override;
  PageTrace(const PageTrace&) = delete;
  PageTrace& operator=(const PageTrace&) = delete;

  void Consume(const pc::Frame& frame) override;
  // The header and every row so far; valid until the next Consume.
  std::string_view Text();

 private:
  char* text_ = nullptr;
  size_t size_ = 0;
  std::FILE* stream_;
};

}  // namespace web
