// One run of the show on a fresh software PC, shared by both front ends:
// the outputs, the observer, what is left when the program is done, and how
// the outputs end: committed, or after a signal or a lost display finished
// with the frames so far.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "app/cli/options.h"
#include "app/messages/status_line.h"
#include "app/run/outputs.h"
#include "front/show_observer.h"
#include "pc/frame.h"
#include "pc/machine.h"

namespace app {

struct SessionEnd {
  bool programEnded = false;  // through DOS 4Ch
  front::StopReason stopReason = front::StopReason::None;
  uint64_t lineFeedsWritten = 0;
  uint64_t lastFrame = 0;  // the last displayed frame (handed on, or read by none)
};

class Session {
 public:
  // Prepares the outputs: throws FatalError before anything runs. DOS
  // output reaches the software PC's screen only when `dosOutput` is a
  // terminal, as a redirected DOS program's output does not.
  Session(const Options& options, std::FILE* dosOutput, StatusLine& status);

  // Runs the show to its end; `presenter` and `realTime` are the window's,
  // or null headless.
  SessionEnd Run(front::FrameSink* presenter, front::RealTime* realTime);
  // After the program's end the adapter goes on showing its end screen:
  // displayed frames `first` to `last` of it go to the trace and the
  // recording, up to a signal.
  void RecordEndScreen(uint64_t first, uint64_t last);
  // Where the window hands the end screen's refreshes while it holds it.
  front::FrameSink& endScreenSink() { return endScreenSink_; }
  // Makes the outputs appear after a normal end; throws FatalError.
  void Commit() { outputs_.Commit(); }
  // After a signal or a lost display (`cause`: "interrupted by SIGINT"):
  // finishes the outputs with the frames so far and says so in one line.
  void FinishEarly(StatusLine& status, const std::string& cause);

  pc::Keyboard& keyboard() { return machine_.keyboard(); }

  // The screen as the program left it (composed now).
  const pc::Frame& FinalScreen();

 private:
  // Hands the end screen's refreshes to every output.
  class EndScreenSink final : public front::FrameSink {
   public:
    explicit EndScreenSink(Outputs& outputs) : outputs_(outputs) {}
    void Consume(const pc::Frame& frame) override;

   private:
    Outputs& outputs_;
  };

  const Options& options_;
  std::FILE* dosOutput_;
  Outputs outputs_;
  EndScreenSink endScreenSink_{outputs_};
  pc::Machine machine_;
  std::unique_ptr<pc::Frame> finalScreen_;
};

}  // namespace app
