// The window front end: the show in real time in an SDL2 window. Keys typed
// in the window reach the machine's keyboard as they arrive; emulated time is
// held to the wall clock by sleeping (never spinning) while the program waits
// for the retrace. After the program has ended the end screen stays up, its
// cursor blinking, until a key or a close (unless --close-at-end).
#pragma once

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <cstdio>

#include "app/frame_sink.h"
#include "app/options.h"
#include "app/pace_keeper.h"
#include "app/present_log.h"
#include "app/real_time.h"
#include "app/sdl_display.h"

namespace pc {
class Keyboard;
}

namespace app {

class WindowFrontEnd final : public FrameSink, public RealTime {
 public:
  WindowFrontEnd(SdlDisplay& display, pc::Keyboard& keyboard, PresentLog* presentLog);

  void Consume(const pc::Frame& frame) override;
  void WaitUntil(pc::Dots time) override;
  bool CloseRequested() const override { return closeRequested_; }

  // Shows `screen` until a key is pressed, the window is closed or a signal
  // arrives.
  void HoldEndScreen(const pc::Frame& screen);

 private:
  // Sleeps until `due` or an event (`hold`: keys end the wait instead of
  // going to the keyboard). Returns false when a key or a close ended it.
  bool WaitForEvents(PaceKeeper::Clock::time_point due, bool hold);
  // Returns true for a key press that ends the hold.
  bool Handle(const SDL_Event& event, bool hold);

  SdlDisplay& display_;
  pc::Keyboard& keyboard_;
  PresentLog* presentLog_;
  PaceKeeper pace_;
  uint64_t lastFrameNumber_ = 0;
  PaceKeeper::Clock::time_point lastPump_{};  // when the events were last looked at
  bool closeRequested_ = false;
};

// Returns the exit status; throws FatalError (no display, an output path).
int RunWindow(const Options& options, std::FILE* dosOutput);

}  // namespace app
