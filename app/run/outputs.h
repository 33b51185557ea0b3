// The files a run leaves behind (--trace, --record), prepared before the
// show starts and committed only after a normal end.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "app/cli/options.h"
#include "app/frames/frame_sink.h"
#include "app/messages/status_line.h"
#include "app/record/recording.h"
#include "app/run/trace_writer.h"

namespace app {

class Outputs final : public FrameSink {
 public:
  // Throws FatalError (one line) when a path cannot be written.
  Outputs(const Options& options, StatusLine& status);
  std::span<FrameSink* const> sinks() const { return sinks_; }
  // A frame to every output at once: the end screen after the program's end.
  void Consume(const pc::Frame& frame) override;
  // Renames the temporaries into place.
  void Commit();

 private:
  std::optional<TraceWriter> trace_;
  std::unique_ptr<Recording> recording_;
  std::vector<FrameSink*> sinks_;
};

}  // namespace app
