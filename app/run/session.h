// One run of the show on a fresh software PC, shared by both front ends:
// the outputs, the observer, and what is left when the program is done.
#pragma once

#include <cstdio>
#include <memory>

#include "app/cli/options.h"
#include "app/run/outputs.h"
#include "app/run/show_observer.h"
#include "pc/frame.h"
#include "pc/machine.h"

namespace app {

struct SessionEnd {
  bool programEnded = false;  // through DOS 4Ch
  StopReason stopReason = StopReason::None;
  int signalNumber = 0;
  uint64_t lineFeedsWritten = 0;
  uint64_t lastFrame = 0;  // the last displayed frame handed on
};

class Session {
 public:
  // Prepares the outputs: throws FatalError before anything runs.
  Session(const Options& options, std::FILE* dosOutput, StatusLine& status);

  // Runs the show to its end; `presenter` and `realTime` are the window's,
  // or null headless.
  SessionEnd Run(FrameSink* presenter, RealTime* realTime);
  // The recording, for the frames after the program's end (or null).
  Recording* recording() { return outputs_.recording(); }
  // After the program's end the adapter goes on showing its end screen:
  // displayed frames `first` to `last` of it go to the recording.
  void RecordEndScreen(uint64_t first, uint64_t last);
  // Makes the outputs appear; not after a signal.
  void Commit() { outputs_.Commit(); }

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
