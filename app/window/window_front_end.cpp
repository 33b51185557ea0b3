#include "app/window/window_front_end.h"

#include <algorithm>
#include <optional>
#include <thread>

#include "app/messages/fatal_error.h"
#include "app/run/interrupt.h"
#include "app/run/run_end.h"
#include "app/run/session.h"
#include "front/text/text_renderer.h"
#include "app/window/key_map.h"
#include "app/window/x11_errors.h"
#include "pc/keyboard.h"

namespace app {
namespace {

using Clock = WindowFrontEnd::Clock;

// Emulated time may run this far ahead of the wall clock: a wait shorter
// than this is not slept. Each sleep costs the process about as much as
// drawing a tenth of a picture, and a refresh has three waits (the end of
// the retrace, the frame's composition 37 lines after its start, the next
// start): the first two are taken together with the start.
constexpr auto RunAhead = std::chrono::microseconds(1500);
// The events are looked at when the display has some, or when they have
// not been looked at for this long.
constexpr auto LongestWithoutEvents = std::chrono::milliseconds(20);
// Paced by presents, the events are looked at this often.
constexpr auto EventPollInterval = std::chrono::milliseconds(4);
// A present that waits for the refresh is made this long before it, time
// enough to draw the picture.
constexpr auto PresentLead = std::chrono::milliseconds(3);
// A present that took longer than this waited for a refresh.
constexpr auto WaitedForRefresh = std::chrono::milliseconds(1);
// A frame is left uncomposed only when the next one is due at least this
// long before the refresh: a late next frame would leave that refresh
// without a new picture. At 70 Hz on a 60 Hz display a frame is due 14.3 ms
// after the one before and a refresh comes at most 16.7 ms after it: the
// margin must stay well below the 2.4 ms between them.
constexpr auto SkipMargin = std::chrono::milliseconds(1);

}  // namespace

WindowFrontEnd::WindowFrontEnd(SdlDisplay& display, pc::Keyboard& keyboard,
                               const Options& options, StatusLine& status,
                               PresentLog* presentLog)
    : display_(display),
      keyboard_(keyboard),
      status_(status),
      presentLog_(presentLog),
      syncToDisplay_(options.syncToDisplay),
      refresh_(display.RefreshRate()),
      vsync_(display.PresentsWaitForRefresh()),
      pace_(options.syncToDisplay ? front::PaceKeeper(refresh_.period()) : front::PaceKeeper()),
      screenshots_(std::filesystem::path(), options.scale),
      displayWait_(display.window()) {}

bool WindowFrontEnd::PacedByPresents() const {
  return syncToDisplay_ && vsync_.waits() && !display_.Hidden();
}

Clock::duration WindowFrontEnd::FramePeriod() const {
  if (syncToDisplay_) return refresh_.period();
  return std::chrono::duration_cast<Clock::duration>(front::DotsToWallTime(pc::DotsPerFrame));
}

pc::FrameWanted WindowFrontEnd::WantsFrame(uint64_t /*number*/, pc::Dots time) {
  if (syncToDisplay_ || !newest_.valid) return pc::FrameWanted::Whole;
  // Asked when the frame is due (or up to RunAhead before): the next is due
  // one adapter frame later.
  const auto due = std::max(Clock::now(), pace_.DueTime(time, Clock::now()));
  const auto lead = vsync_.waits() ? PresentLead : Clock::duration::zero();
  const auto shownAt = presentAt_ ? *presentAt_ : refresh_.Next(due + lead) - lead;
  return due + FramePeriod() + SkipMargin > shownAt ? pc::FrameWanted::Whole : pc::FrameWanted::No;
}

void WindowFrontEnd::Consume(const pc::Frame& frame) {
  *newest_.frame = frame;
  newest_.blinkFrame = frame.number;
  newest_.valid = true;
  if (!syncToDisplay_) newestDue_ = pace_.DueTime(frame.time, Clock::now());
  newestPresented_ = false;
  newestPrepared_ = false;
  if (display_.Hidden()) return;
  // One adapter frame per refresh: each is presented as it is finished.
  if (syncToDisplay_) {
    PresentNewest();
    return;
  }
  // Drawn now, shown at the refresh.
  display_.Prepare(*newest_.frame, newest_.blinkFrame);
  newestPrepared_ = true;
}

void WindowFrontEnd::WaitUntil(pc::Dots time) {
  const auto now = Clock::now();
  if (PacedByPresents()) {
    wasPacedByPresents_ = true;
    if (now - lastPump_ < EventPollInterval) return;
    lastPump_ = now;
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event, false);
    return;
  }
  if (wasPacedByPresents_) {
    pace_.Restart();
    wasPacedByPresents_ = false;
  }
  WaitForEvents(pace_.DueTime(time, now), false);
}

Clock::time_point WindowFrontEnd::NextPresent(Clock::time_point now) {
  if (syncToDisplay_ || newestPresented_ || !newest_.valid || display_.Hidden()) {
    return Clock::time_point::max();
  }
  // Not before the frame is due: it may have been made ahead of time.
  const auto from = std::max(now, newestDue_);
  if (!presentAt_ && !shown_.valid) {
    presentAt_ = from;  // the first frame at once
  } else if (!presentAt_) {
    const auto lead = vsync_.waits() ? PresentLead : Clock::duration::zero();
    presentAt_ = refresh_.Next(from + lead) - lead;
  }
  return *presentAt_;
}

void WindowFrontEnd::PresentNewest() {
  const bool first = !shown_.valid;
  const auto before = Clock::now();
  if (newestPrepared_) {
    display_.Show();
    if (presentLog_ != nullptr) presentLog_->Presented(*newest_.frame);
  } else {
    Present(*newest_.frame, newest_.blinkFrame);
  }
  newestPrepared_ = false;
  const auto after = Clock::now();
  // Without vsync the refreshes are taken to follow the first present.
  if (first && !vsync_.waits()) refresh_.RefreshAt(after);
  std::swap(newest_, shown_);
  newestPresented_ = true;
  presentAt_.reset();
  if (syncToDisplay_) {
    const bool waited = vsync_.waits();
    vsync_.PresentedBackToBack(after, refresh_.period());
    if (waited && !vsync_.waits()) pace_.Restart();
  } else if (vsync_.waits() && after - before > WaitedForRefresh) {
    refresh_.RefreshAt(after);
  }
}

void WindowFrontEnd::Present(const pc::Frame& frame, uint64_t blinkFrame) {
  display_.Present(frame, blinkFrame);
  if (presentLog_ != nullptr) presentLog_->Presented(frame);
}

bool WindowFrontEnd::WaitForEvents(Clock::time_point due, bool hold) {
  while (!closeRequested_ && PendingInterrupt() == 0) {
    if (X11WindowGone()) {
      closeRequested_ = true;  // destroyed from outside: as good as closed
      break;
    }
    const auto now = Clock::now();
    const auto present = NextPresent(now);
    if (present <= now) {
      PresentNewest();
      continue;
    }
    if (due <= now + RunAhead) {
      if (now - lastPump_ < LongestWithoutEvents) return true;
      // Behind the clock for a while: still look at the events.
      return HandleEvents(hold) && !closeRequested_;
    }
    if (displayWait_.Until(std::min(due, present)) && !HandleEvents(hold)) return false;
  }
  return false;
}

bool WindowFrontEnd::HandleEvents(bool hold) {
  lastPump_ = Clock::now();
  SDL_PumpEvents();
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    if (Handle(event, hold)) return false;
  }
  return true;
}

bool WindowFrontEnd::Handle(const SDL_Event& event, bool hold) {
  switch (event.type) {
    case SDL_QUIT:
      closeRequested_ = true;
      return false;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        display_.Redraw();
      }
      return false;
    case SDL_KEYDOWN: {
      const SDL_Keysym& key = event.key.keysym;
      if (const WindowCommand command = WindowCommandFor(key.scancode, key.mod);
          command != WindowCommand::None) {
        if (event.key.repeat == 0) Run(command);
        return false;
      }
      const auto keystroke = BiosKeystroke(key.scancode, key.mod);
      if (hold) return keystroke.has_value() && event.key.repeat == 0;
      if (keystroke) keyboard_.Push(*keystroke);  // a full queue drops it, as the BIOS does
      return false;
    }
    default:
      return false;
  }
}

void WindowFrontEnd::Run(WindowCommand command) {
  switch (command) {
    case WindowCommand::ToggleFullScreen:
      display_.ToggleFullScreen();
      break;
    case WindowCommand::Screenshot:
      if (!shown_.valid) break;
      try {
        const auto path = screenshots_.Save(*shown_.frame, shown_.blinkFrame);
        status_.Say("bbsad: saved " + path.string() + " (frame " +
                    std::to_string(shown_.frame->number) + ")");
      } catch (const FatalError& error) {
        status_.Say(std::string("bbsad: ") + error.what());
      }
      break;
    case WindowCommand::None:
      break;
  }
}

void WindowFrontEnd::HoldEndScreen(const pc::Frame& screen, uint64_t first,
                                   front::FrameSink& outputs,
                                   std::optional<uint64_t> lastFrame) {
  // The adapter keeps refreshing: count on from the last frame, present
  // again only when the cursor's blink phase changes, and record every
  // refresh that has passed at each wake, up to `lastFrame`.
  const Clock::time_point start = Clock::now();
  const Clock::duration period = FramePeriod();
  const uint64_t last = lastFrame.value_or(UINT64_MAX);
  if (first > last) return;
  Picture& held = newest_;
  *held.frame = screen;
  held.valid = true;
  newestPresented_ = true;
  uint64_t nextToRecord = first;
  const auto recordUpTo = [&](Clock::time_point now) {
    const uint64_t due = std::min(last, first + uint64_t((now - start) / period));
    for (; nextToRecord <= due; ++nextToRecord) {
      held.frame->number = nextToRecord;
      held.frame->time = screen.time + (nextToRecord - first + 1) * pc::DotsPerFrame;
      outputs.Consume(*held.frame);
    }
  };
  // When frame `last` has been on screen for its refresh.
  const auto after = [&](uint64_t frames) { return start + period * int64_t(frames); };
  const Clock::time_point end = lastFrame ? after(last - first + 1) : Clock::time_point::max();
  uint64_t blinkFrame = first;
  for (;;) {
    held.frame->number = blinkFrame;
    held.blinkFrame = blinkFrame;
    Present(*held.frame, blinkFrame);
    *shown_.frame = *held.frame;
    shown_.blinkFrame = blinkFrame;
    shown_.valid = true;
    const uint64_t nextPhase =
        (blinkFrame / front::CursorPhaseFrames + 1) * front::CursorPhaseFrames;
    const bool goOn = WaitForEvents(std::min(end, after(nextPhase - first)), true);
    const auto now = Clock::now();
    recordUpTo(now);
    if (!goOn || nextToRecord > last || now >= end) return;
    blinkFrame = nextPhase;
  }
}

int RunWindow(const Options& options, std::FILE* dosOutput) {
  StatusLine status = StatusLine::ForStandardError();
  Session session(options, dosOutput, status);
  std::optional<PresentLog> presentLog;
  if (options.presentLog) presentLog.emplace(*options.presentLog);
  std::optional<SdlDisplay> display;
  display.emplace(options.integerScale);
  WindowFrontEnd window(*display, session.keyboard(), options, status,
                        presentLog ? &*presentLog : nullptr);

  SessionEnd end;
  bool displayLost = false;
  try {
    end = session.Run(&window, &window);
    if (end.programEnded && PendingInterrupt() == 0) {
      const uint64_t first = end.lastFrame + 1;
      if (options.closeAtEnd) {
        session.RecordEndScreen(first, first);
      } else {
        window.HoldEndScreen(session.FinalScreen(), first, session.endScreenSink(),
                           options.frameLimit);
      }
    }
  } catch (const DisplayLost&) {
    displayLost = true;
  }
  display.reset();
  if (displayLost) {
    session.FinishEarly(status, "the connection to the display was lost");
    return FailureExitStatus;
  }
  return EndRun(session, status, end);
}

}  // namespace app
