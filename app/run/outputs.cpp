#include "app/run/outputs.h"

namespace app {

Outputs::Outputs(const Options& options, StatusLine& status) {
  if (options.tracePath) sinks_.push_back(&trace_.emplace(*options.tracePath));
  if (options.recordPath) {
    recording_ = OpenRecording(options, status, !options.headless);
    sinks_.push_back(recording_.get());
  }
}

void Outputs::Commit() {
  if (trace_) trace_->Commit();
  if (recording_) recording_->Commit();
}

}  // namespace app
