// Sleeping until the display has something to say or a time has come, in
// one sleep where it can: on X11, a wait on the display connection with a
// timeout to the nanosecond, after a look at what Xlib has already read.
// Elsewhere SDL's own wait is used, which counts in milliseconds and may
// wake a millisecond or two late: it is ended early and the rest slept.
#pragma once

#include <SDL2/SDL_video.h>

#include <chrono>

struct _XDisplay;

namespace app {

class DisplayWait {
 public:
  using Clock = std::chrono::steady_clock;

  explicit DisplayWait(SDL_Window* window);
  // Sleeps until `until` or until events come, whichever is first. Returns
  // true when events may be waiting: pump them (SDL_PumpEvents) and read
  // them without pumping again (SDL_PeepEvents).
  bool Until(Clock::time_point until);

 private:
  bool ThroughSdl(Clock::time_point until);

  _XDisplay* display_ = nullptr;  // null: not X11
};

}  // namespace app
