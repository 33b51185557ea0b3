// One run of the show on a fresh software PC, shared by both front ends:
// the outputs, the observer, and what is left when the program is done.
#pragma once

#include <cstdio>
#include <memory>

#include "app/options.h"
#include "app/outputs.h"
#include "app/show_observer.h"
#include "pc/frame.h"
#include "pc/machine.h"

namespace app {

struct SessionEnd {
  bool programEnded = false;  // through DOS 4Ch
  StopReason stopReason = StopReason::None;
  int signalNumber = 0;
  uint64_t lineFeedsWritten = 0;
};

class Session {
 public:
  // Prepares the outputs: throws FatalError before anything runs.
  Session(const Options& options, std::FILE* dosOutput);

  // Runs the show to its end; `presenter` and `realTime` are the window's,
  // or null headless. Commits the outputs unless a signal ended the run.
  SessionEnd Run(FrameSink* presenter, RealTime* realTime);

  pc::Keyboard& keyboard() { return machine_.keyboard(); }

  // The screen as the program left it (composed now).
  const pc::Frame& FinalScreen();

 private:
  const Options& options_;
  std::FILE* dosOutput_;
  Outputs outputs_;
  pc::Machine machine_;
  std::unique_ptr<pc::Frame> finalScreen_;
};

// The exit status for an end that was not an error.
int ExitStatusOf(const SessionEnd& end);

}  // namespace app
