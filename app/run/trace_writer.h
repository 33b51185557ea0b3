// --trace PATH: the trace rows (trace_row.h) in a file that appears whole
// when the run is committed.
#pragma once

#include <filesystem>

#include "app/files/pending_file.h"
#include "app/frames/frame_sink.h"
#include "app/run/trace_row.h"

namespace app {

class TraceWriter final : public FrameSink {
 public:
  explicit TraceWriter(const std::filesystem::path& path);
  void Consume(const pc::Frame& frame) override;
  void Commit() { file_.Commit(); }

 private:
  PendingFile file_;
};

}  // namespace app
