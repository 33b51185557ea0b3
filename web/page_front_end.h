// The page's real-time front end, by the window's rules: emulated time is
// held to the wall clock (PaceKeeper), and at each refresh of the display
// (an animation frame) the newest finished frame is put on the canvas. The
// program's stack waits for the refresh (Asyncify) wherever the machine idles
// ahead of the clock; at each, the machine runs on up to the refresh's own
// time, so that every refresh shows the frames due by then, however late its
// callback comes. With sync-to-display every refresh of the display shows one
// adapter frame instead. Key presses, clicks and taps reach the keyboard at
// the emulated time of the wake that finds them. The end screen, in either
// way, is shown at the adapter's pace on a timer, with no animation frames.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "front/frame_sink.h"
#include "front/screen_picture.h"
#include "front/pace_keeper.h"
#include "front/real_time.h"
#include "pc/frame.h"
#include "web/browser.h"

namespace pc {
class Keyboard;
}

namespace web {

class PageFrontEnd final : public front::FrameSink, public front::RealTime {
 public:
  PageFrontEnd(pc::Keyboard& keyboard, bool syncToDisplay);

  void Consume(const pc::Frame& frame) override;
  void WaitUntil(pc::Dots time) override;
  // The controls' replay stops the run (the page starts it again).
  bool CloseRequested() const override { return replayRequested_; }
  bool replayRequested() const { return replayRequested_; }

  // The run was stopped (frames=N): its newest frame stays on the canvas.
  void HoldNewest();
  // The program has ended: `screen` stays on the canvas, its cursor
  // blinking on at the pace of the run, until a key, a click or the
  // controls' replay.
  void HoldEndScreen(const pc::Frame& screen);

 private:
  // Yields until the next refresh, then takes the user's keys.
  void AwaitRefresh();
  void PresentNewest();
  void Present(const pc::Frame& frame, uint64_t blinkFrame);

  pc::Keyboard& keyboard_;
  bool syncToDisplay_;
  front::PaceKeeper pace_;
  Clock::time_point refresh_ = Now();  // the refresh the machine runs up to
  std::unique_ptr<pc::Frame> newest_ = std::make_unique<pc::Frame>();
  bool newestPresented_ = true;
  bool replayRequested_ = false;
  front::ScreenPicture picture_;
  std::vector<uint32_t> rgba_;  // the canvas's pixels
};

}  // namespace web
