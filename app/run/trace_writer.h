// --trace PATH: the trace rows (trace_row.h) in a file that appears whole
// when the run is committed.
#pragma once

#include <filesystem>
#include <string>

#include "app/files/pending_file.h"
#include "front/frame_sink.h"
#include "front/trace_row.h"

namespace app {

class TraceWriter final : public front::FrameSink {
 public:
  explicit TraceWriter(const std::filesystem::path& path);
  // The screen's CRC is enough: the frame need not be composed.
  pc::FrameWanted WantsFrame(uint64_t, pc::Dots) override { return pc::FrameWanted::Checksums; }
  void Consume(const pc::Frame& frame) override;
  // Throws FatalError with the reason of the first failed write, if any.
  void Commit();
  // That reason as a line ("cannot write trace PATH: ..."), "" when none.
  std::string Problem() const;

 private:
  PendingFile file_;
  int writeError_ = 0;  // errno of the first failed write
};

}  // namespace app
