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

class Outputs {
 public:
  // Throws FatalError (one line) when a path cannot be written.
  Outputs(const Options& options, StatusLine& status);
  std::span<FrameSink* const> sinks() const { return sinks_; }
  // The recording alone (null without --record): the window goes on
  // recording the end screen while it holds it.
  Recording* recording() { return recording_.get(); }
  // Renames the temporaries into place.
  void Commit();

 private:
  std::optional<TraceWriter> trace_;
  std::unique_ptr<Recording> recording_;
  std::vector<FrameSink*> sinks_;
};

}  // namespace app
