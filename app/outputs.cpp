/*
 * Opens the requested outputs, lists them as frame sinks and commits them.
 */
#include "app/outputs.h"

namespace app {

Outputs::Outputs(const Options& options) {
  // The sink pointers point into this object's own optionals.
  if (options.tracePath) sinks_.push_back(&trace_.emplace(*options.tracePath));
  if (options.recordDirectory) sinks_.push_back(&recorder_.emplace(*options.recordDirectory));
}

void Outputs::Commit() {
  if (trace_) trace_->Commit();
  if (recorder_) recorder_->Commit();
}

}  // namespace app
