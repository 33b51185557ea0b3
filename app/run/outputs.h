// The files a run leaves behind (--trace, --record), prepared before the
// show starts, after a check that no two of them are one file. After a
// normal end they are committed; after a signal or a lost display each is
// finished with the frames so far, as far as it can be.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/cli/options.h"
#include "front/frame_sink.h"
#include "app/messages/status_line.h"
#include "app/record/recording.h"
#include "app/run/trace_writer.h"

namespace app {

// Throws FatalError naming both when an output of `options` is one file with
// an input (--board, --logo, --pages, --end-screen) or with another output.
void RefuseSharedOutputs(const Options& options);

class Outputs {
 public:
  // Throws FatalError (one line) when a path cannot be written.
  Outputs(const Options& options, StatusLine& status);
  // Every frame the run displays goes to these, in order.
  std::span<front::FrameSink* const> sinks() const { return sinks_; }
  // The frames displayed so far (asked of the outputs, read or not).
  uint64_t frames() const { return counter_.frames; }
  // Whether any output reads the frames (a run without --trace or --record
  // composes none).
  bool ReadsFrames() const { return sinks_.size() > 1; }
  // Counts displayed frames up to `last` that no output reads.
  void CountUnread(uint64_t last) { counter_.frames = std::max(counter_.frames, last); }
  // Renames the temporaries into place; throws FatalError.
  void Commit();
  // Finishes each output with what it has; says what was kept, and what
  // could not be finished and why: "kept t.csv and show.gif" ("" when
  // there are none). Before the first frame nothing is kept, and it says so.
  std::string FinishWhatWasKept();

 private:
  // Counts frames by their numbers (1, 2, ... in order) and reads none, so
  // that it never makes a frame be composed.
  struct Counter final : front::FrameSink {
    pc::FrameWanted WantsFrame(uint64_t number, pc::Dots) override {
      frames = number;
      return pc::FrameWanted::No;
    }
    void Consume(const pc::Frame& frame) override { frames = frame.number; }
    uint64_t frames = 0;
  };

  Counter counter_;
  std::optional<TraceWriter> trace_;
  std::unique_ptr<Recording> recording_;
  std::vector<front::FrameSink*> sinks_;
  std::vector<std::string> names_;  // trace, then recording, as given
};

}  // namespace app
