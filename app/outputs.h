// The files a run leaves behind (--trace, --record), prepared before the
// show starts and committed only after a normal end.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "app/frame_sink.h"
#include "app/options.h"
#include "app/recorder.h"
#include "app/trace_writer.h"

namespace app {

class Outputs {
 public:
  // Throws FatalError (one line) when a path cannot be written.
  explicit Outputs(const Options& options);
  std::span<FrameSink* const> sinks() const { return sinks_; }
  // Renames the temporaries into place.
  void Commit();

 private:
  std::optional<TraceWriter> trace_;
  std::optional<Recorder> recorder_;
  std::vector<FrameSink*> sinks_;
};

}  // namespace app
