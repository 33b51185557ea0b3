// --record PATH: every displayed frame into a directory of PNGs, a GIF, or
// a video through ffmpeg. A recording is made beside its target and appears
// there only on Commit(); destroyed uncommitted, it leaves nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "app/cli/options.h"
#include "front/frame_sink.h"
#include "app/messages/status_line.h"

namespace app {

class Recording : public front::FrameSink {
 public:
  virtual void Commit() = 0;
  // Commit() without the closing line about what was recorded (the run's
  // end is told otherwise).
  virtual void CommitQuietly() { Commit(); }
};

// The recording the options ask for, with its progress on `status`, coded
// beside the show (PNGs on their pool of workers, a GIF or a video on a
// thread of its own); throws FatalError (one line) when it cannot be made,
// before anything runs.
std::unique_ptr<Recording> OpenRecording(const Options& options, StatusLine& status);

}  // namespace app
