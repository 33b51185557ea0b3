#include "web/page_front_end.h"

#include <algorithm>

#include "front/display_colours.h"
#include "front/show_observer.h"
#include "front/text/text_renderer.h"
#include "pc/keyboard.h"
#include "web/browser.h"

namespace web {

PageFrontEnd::PageFrontEnd(pc::Keyboard& keyboard, bool syncToDisplay)
    : keyboard_(keyboard), syncToDisplay_(syncToDisplay) {}

void PageFrontEnd::AwaitRefresh() {
  refresh_ = web::AwaitRefresh();
  // Any key, click or tap is a press of the space bar, as --key-at gives;
  // a full queue drops it, as the BIOS does.
  while (TakeUserKey()) keyboard_.Push(front::SpaceBarKeystroke);
  if (TakeReplay()) replayRequested_ = true;
}

void PageFrontEnd::Consume(const pc::Frame& frame) {
  *newest_ = frame;
  newestPresented_ = false;
  if (!syncToDisplay_) return;
  // One adapter frame per refresh: shown now, the next one made after it.
  PresentNewest();
  AwaitRefresh();
}

void PageFrontEnd::WaitUntil(pc::Dots time) {
  if (syncToDisplay_) return;  // the refreshes set the pace
  while (pace_.DueTime(time, refresh_) > refresh_) {
    if (!newestPresented_) PresentNewest();
    AwaitRefresh();
  }
}

void PageFrontEnd::PresentNewest() {
  Present(*newest_, newest_->number);
  newestPresented_ = true;
}

void PageFrontEnd::Present(const pc::Frame& frame, uint64_t blinkFrame) {
  const front::PictureView picture = picture_.Compose(frame, blinkFrame);
  const std::array<uint32_t, 256> palette = front::RgbaPalette(frame.dac);
  rgba_.resize(size_t(picture.width) * size_t(picture.height));
  for (size_t dot = 0; dot < rgba_.size(); ++dot) rgba_[dot] = palette[picture.dacEntries[dot]];
  PresentPicture(rgba_.data(), picture.width, picture.height, frame.number);
}

void PageFrontEnd::HoldNewest() {
  if (!newestPresented_) PresentNewest();
}

void PageFrontEnd::HoldEndScreen(const pc::Frame& screen) {
  // The adapter keeps refreshing: count on from the last frame, and show
  // the screen again whenever the cursor's blink phase changes. In between
  // the page rests on a timer, with no animation frames, until then or a
  // press of the user, which replays.
  const Clock::time_point start = refresh_;
  const Clock::duration period =
      std::chrono::duration_cast<Clock::duration>(front::DotsToWallTime(pc::DotsPerFrame));
  auto held = std::make_unique<pc::Frame>(screen);
  const uint64_t first = newest_->number + 1;
  for (uint64_t blinkFrame = first;;) {
    held->number = blinkFrame;
    Present(*held, blinkFrame);
    const uint64_t nextPhase =
        (blinkFrame / front::CursorPhaseFrames + 1) * front::CursorPhaseFrames;
    const Clock::time_point due = start + int64_t(nextPhase - first) * period;
    while (Now() < due) {
      Rest(due);
      bool replay = TakeReplay();
      while (TakeUserKey()) replay = true;
      if (replay) return;
    }
    // A late timer (a hidden page) shows the frame of the time it wakes.
    blinkFrame = std::max(nextPhase, first + uint64_t((Now() - start) / period));
  }
}

}  // namespace web
