// --record PATH: every displayed frame into a directory of PNGs, a GIF, or
// a video through ffmpeg. A recording is made beside its target and appears
// there only on Commit(); destroyed uncommitted, it leaves nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "app/cli/options.h"
#include "app/frames/frame_sink.h"
#include "app/messages/status_line.h"

namespace app {

class Recording : public FrameSink {
 public:
  virtual void Commit() = 0;
};

// The recording the options ask for, with its progress on `status`, coded
// on a thread of its own when `inBackground`; throws FatalError (one line)
// when it cannot be made, before anything runs.
std::unique_ptr<Recording> OpenRecording(const Options& options, StatusLine& status,
                                         bool inBackground);

}  // namespace app
