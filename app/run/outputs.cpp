/*
 * Opens the outputs a run asked for and brings them to one of two ends. The constructor refuses
 * paths that are one file, then lists the frame counter, the trace and the recording as sinks.
 * Commit() stops at the first failure, while FinishWhatWasKept() tries each output and reports the
 * result as text.
 */
#include "app/run/outputs.h"

#include <algorithm>
#include <vector>

#include "app/messages/fatal_error.h"
#include "host/shared_files.h"

namespace app {
namespace {

// "a", "a and b", "a, b and c"
std::string Listed(const std::vector<std::string>& items) {
  std::string text;
  for (size_t item = 0; item < items.size(); ++item) {
    // The last item is joined by "and", the ones between by a comma: for three items, item 1 gets
    // ", " and item 2 gets " and ".
    if (item > 0) text += item + 1 == items.size() ? " and " : ", ";
    text += items[item];
  }
  return text;
}

}  // namespace

void RefuseSharedOutputs(const Options& options) {
  // Every file the run reads is an input that no output may be.
  std::vector<host::NamedPath> inputs;
  if (options.board.board) inputs.push_back({"--board", *options.board.board});
  if (options.board.logo) inputs.push_back({"--logo", *options.board.logo});
  if (options.board.pages) inputs.push_back({"--pages", *options.board.pages});
  if (options.board.endScreen) inputs.push_back({"--end-screen", *options.board.endScreen});
  std::vector<host::NamedPath> outputs;
  if (options.tracePath) outputs.push_back({"--trace", *options.tracePath});
  if (options.recordPath) outputs.push_back({"--record", *options.recordPath});
  if (options.presentLog) outputs.push_back({"--present-log", *options.presentLog});
  if (const auto shared = host::FindSharedFile(inputs, outputs)) {
    const auto& [first, second] = *shared;
    // The first path's option decides the advice: --board with --trace asks for another path for
    // --trace, --trace with --record asks for a path each.
    const bool input = std::any_of(inputs.begin(), inputs.end(),
                                   [&](const host::NamedPath& read) { return read.name == first.name; });
    throw FatalError(first.name + " " + first.path.string() + " and " + second.name + " " +
                     second.path.string() + " are one file; " +
                     (input ? "an output may not be a file the run reads: give " + second.name +
                                  " another path"
                            : "give each output its own path"));
  }
}

Outputs::Outputs(const Options& options, StatusLine& status) {
  // This comes before either output is constructed, so a refused run has opened neither.
  RefuseSharedOutputs(options);
  // sinks_ points into this object, which must therefore stay where it was built. The counter is
  // present in every run.
  sinks_.push_back(&counter_);
  if (options.tracePath) {
    sinks_.push_back(&trace_.emplace(*options.tracePath));
    names_.push_back(options.tracePath->string());
  }
  if (options.recordPath) {
    recording_ = OpenRecording(options, status);
    sinks_.push_back(recording_.get());
    names_.push_back(options.recordPath->string());
  }
}

void Outputs::Commit() {
  if (trace_) trace_->Commit();
  if (recording_) recording_->Commit();
}

std::string Outputs::FinishWhatWasKept() {
  if (names_.empty()) return "";
  // No frame to keep: each output goes as it came (a GIF of one black
  // picture, a video of none, a trace of its header alone would mislead).
  if (frames() == 0) {
    std::string said = "stopped before the first frame: nothing kept";
    if (trace_ && !trace_->Problem().empty()) said += "; " + trace_->Problem();
    return said;
  }
  std::vector<std::string> kept;
  std::vector<std::string> failed;
  // A failure in one output becomes text in failed, so the other is still finished.
  const auto finish = [&](const std::string& name, const auto& commit) {
    try {
      commit();
      kept.push_back(name);
    } catch (const std::exception& error) {
      failed.push_back(error.what());
    }
  };
  // The index advances only past outputs that exist: with --record alone, names_[0] is the
  // recording's.
  size_t name = 0;
  if (trace_) finish(names_[name++], [&] { trace_->Commit(); });
  if (recording_) finish(names_[name++], [&] { recording_->CommitQuietly(); });
  std::string said = kept.empty() ? "nothing was kept" : "kept " + Listed(kept);
  for (const std::string& failure : failed) said += "; " + failure;
  return said;
}

}  // namespace app
