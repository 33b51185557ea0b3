// The window front end: the show in real time in an SDL2 window. Keys typed
// in the window reach the machine's keyboard as they arrive, except the
// window's own (full screen, screenshot). Emulated time is held to the wall
// clock by sleeping (never spinning) while the program waits for the
// retrace, and the newest finished frame is presented at each refresh of
// the display. With --sync-to-display the display's refreshes set the pace
// instead: one adapter frame each. After the program has ended the end
// screen stays up, its cursor blinking and still being traced and recorded,
// until a key, a close or --frames (unless --close-at-end). A signal or a
// lost display ends the run with its outputs finished so far.
#pragma once

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/cli/options.h"
#include "front/frame_sink.h"
#include "app/messages/status_line.h"
#include "front/pace_keeper.h"
#include "front/real_time.h"
#include "app/window/display_wait.h"
#include "app/window/present_log.h"
#include "app/window/refresh_schedule.h"
#include "app/window/screenshot.h"
#include "app/window/sdl_display.h"
#include "app/window/window_keys.h"

namespace pc {
class Keyboard;
}

namespace app {

class WindowFrontEnd final : public front::FrameSink, public front::RealTime {
 public:
  using Clock = front::PaceKeeper::Clock;

  WindowFrontEnd(SdlDisplay& display, pc::Keyboard& keyboard, const Options& options,
                 StatusLine& status, PresentLog* presentLog);

  // A frame is composed only when it will be presented: not when the next
  // one is certainly due before the refresh it would be shown at.
  pc::FrameWanted WantsFrame(uint64_t number, pc::Dots time) override;
  void Consume(const pc::Frame& frame) override;
  void WaitUntil(pc::Dots time) override;
  bool CloseRequested() const override { return closeRequested_; }

  // Shows `screen` from displayed frame `first` on until a key is pressed,
  // the window is closed, a signal arrives or frame `lastFrame` (if any) has
  // been shown, handing `outputs` one frame per refresh meanwhile.
  void HoldEndScreen(const pc::Frame& screen, uint64_t first, front::FrameSink& outputs,
                     std::optional<uint64_t> lastFrame);

 private:
  // A frame and the blink phase it is shown at.
  struct Picture {
    std::unique_ptr<pc::Frame> frame = std::make_unique<pc::Frame>();
    uint64_t blinkFrame = 0;
    bool valid = false;
  };

  // Sleeps until `due` or an event (`hold`: keys end the wait instead of
  // going to the keyboard), presenting the newest frame at each refresh
  // meanwhile. Returns false when a key or a close ended it.
  bool WaitForEvents(Clock::time_point due, bool hold);
  // Pumps and handles the events waiting; false when a key ended the hold.
  bool HandleEvents(bool hold);
  // Returns true for a key press that ends the hold.
  bool Handle(const SDL_Event& event, bool hold);
  void Run(WindowCommand command);
  // When the newest frame should be presented (max: nothing to present).
  Clock::time_point NextPresent(Clock::time_point now);
  // Presents `newest_` (drawn ahead when it came), which then becomes
  // `shown_`.
  void PresentNewest();
  void Present(const pc::Frame& frame, uint64_t blinkFrame);
  // --sync-to-display with presents that wait for the display: they alone
  // set the pace.
  bool PacedByPresents() const;
  Clock::duration FramePeriod() const;

  SdlDisplay& display_;
  pc::Keyboard& keyboard_;
  StatusLine& status_;
  PresentLog* presentLog_;
  bool syncToDisplay_;
  RefreshSchedule refresh_;
  VsyncCheck vsync_;
  front::PaceKeeper pace_;
  bool wasPacedByPresents_ = false;
  Screenshots screenshots_;
  DisplayWait displayWait_;
  Picture newest_;  // the newest finished frame; presented once shown_
  Clock::time_point newestDue_{};  // when it is due on the wall clock
  Picture shown_;   // what is on screen
  bool newestPresented_ = true;
  bool newestPrepared_ = false;  // drawn into the display, to be shown
  std::optional<Clock::time_point> presentAt_;  // the refresh it is due at
  Clock::time_point lastPump_{};  // when the events were last looked at
  bool closeRequested_ = false;
};

// Returns the exit status; throws FatalError (no display, an output path).
// A lost display is exit status 1 with the outputs kept.
int RunWindow(const Options& options, std::FILE* dosOutput);

}  // namespace app
