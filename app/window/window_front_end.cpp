#include "app/window/window_front_end.h"

#include <algorithm>
#include <optional>
#include <thread>

#include "app/messages/fatal_error.h"
#include "app/run/interrupt.h"
#include "app/run/session.h"
#include "app/terminal/terminal_screen.h"
#include "app/text/text_renderer.h"
#include "app/window/key_map.h"
#include "app/window/x11_errors.h"
#include "pc/keyboard.h"

namespace app {
namespace {

using Clock = WindowFrontEnd::Clock;

// Below this, a wait is a plain sleep rather than a wait for events...
constexpr auto ShortestEventWait = std::chrono::milliseconds(2);
// ...unless the events have not been looked at for this long.
constexpr auto LongestWithoutEvents = std::chrono::milliseconds(20);
// Paced by presents, the events are looked at this often.
constexpr auto EventPollInterval = std::chrono::milliseconds(4);
// A present that waits for the refresh is made this long before it, time
// enough to draw the picture.
constexpr auto PresentLead = std::chrono::milliseconds(3);
// A present that took longer than this waited for a refresh.
constexpr auto WaitedForRefresh = std::chrono::milliseconds(1);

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
      pace_(options.syncToDisplay ? PaceKeeper(refresh_.period()) : PaceKeeper()),
      screenshots_(std::filesystem::path(), options.scale) {}

bool WindowFrontEnd::PacedByPresents() const {
  return syncToDisplay_ && vsync_.waits() && !display_.Hidden();
}

Clock::duration WindowFrontEnd::FramePeriod() const {
  if (syncToDisplay_) return refresh_.period();
  return std::chrono::duration_cast<Clock::duration>(DotsToWallTime(pc::DotsPerFrame));
}

void WindowFrontEnd::Consume(const pc::Frame& frame) {
  *newest_.frame = frame;
  newest_.blinkFrame = frame.number;
  newest_.valid = true;
  newestPresented_ = false;
  lastFrameNumber_ = frame.number;
  // One adapter frame per refresh: each is presented as it is finished.
  if (syncToDisplay_ && !display_.Hidden()) PresentNewest();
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
  if (!presentAt_) {
    const auto lead = vsync_.waits() ? PresentLead : Clock::duration::zero();
    presentAt_ = refresh_.Next(now + lead) - lead;
  }
  return *presentAt_;
}

void WindowFrontEnd::PresentNewest() {
  const auto before = Clock::now();
  Present(*newest_.frame, newest_.blinkFrame);
  const auto after = Clock::now();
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
  SDL_Event event;
  while (!closeRequested_ && PendingInterrupt() == 0) {
    if (X11WindowGone()) {
      closeRequested_ = true;  // destroyed from outside: as good as closed
      break;
    }
    auto now = Clock::now();
    const auto present = NextPresent(now);
    if (present <= now) {
      PresentNewest();
      continue;
    }
    const auto wake = std::min(due, present);
    if (now >= wake) {
      if (now - lastPump_ < LongestWithoutEvents) return true;
      // Behind the clock for a while: still look at the events.
      lastPump_ = now;
      while (SDL_PollEvent(&event)) {
        if (Handle(event, hold)) return false;
      }
      return !closeRequested_;
    }
    const auto remaining = wake - now;
    if (remaining < ShortestEventWait && now - lastPump_ < LongestWithoutEvents) {
      std::this_thread::sleep_until(wake);
      continue;
    }
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(
        remaining > ShortestEventWait ? remaining - std::chrono::milliseconds(1) : remaining);
    lastPump_ = now;
    if (SDL_WaitEventTimeout(&event, int(milliseconds.count()))) {
      do {
        if (Handle(event, hold)) return false;
      } while (SDL_PollEvent(&event));
    }
  }
  return false;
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

void WindowFrontEnd::HoldEndScreen(const pc::Frame& screen, FrameSink* recording) {
  // The adapter keeps refreshing: count on from the last frame, present
  // again only when the cursor's blink phase changes, and record every
  // refresh that has passed at each wake.
  const Clock::time_point start = Clock::now();
  const Clock::duration period = FramePeriod();
  const uint64_t first = lastFrameNumber_ + 1;
  Picture& held = newest_;
  *held.frame = screen;
  held.valid = true;
  newestPresented_ = true;
  uint64_t nextToRecord = first;
  const auto recordUpTo = [&](Clock::time_point now) {
    if (recording == nullptr) return;
    const uint64_t due = first + uint64_t((now - start) / period);
    for (; nextToRecord <= due; ++nextToRecord) {
      held.frame->number = nextToRecord;
      held.frame->time = screen.time + (nextToRecord - first + 1) * pc::DotsPerFrame;
      recording->Consume(*held.frame);
    }
  };
  uint64_t blinkFrame = first;
  for (;;) {
    held.frame->number = blinkFrame;
    held.blinkFrame = blinkFrame;
    Present(*held.frame, blinkFrame);
    *shown_.frame = *held.frame;
    shown_.blinkFrame = blinkFrame;
    shown_.valid = true;
    const uint64_t nextPhase = (blinkFrame / CursorPhaseFrames + 1) * CursorPhaseFrames;
    const bool goOn = WaitForEvents(start + (nextPhase - first) * period, true);
    recordUpTo(Clock::now());
    if (!goOn) return;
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

  const SessionEnd end = session.Run(&window, &window);
  if (end.signalNumber != 0) return ExitStatusOf(end);
  if (end.programEnded && options.closeAtEnd) {
    session.RecordEndScreen(end.lastFrame + 1, end.lastFrame + 1);
  } else if (end.programEnded) {
    window.HoldEndScreen(session.FinalScreen(), session.recording());
  }
  display.reset();
  if (const int signalNumber = PendingInterrupt(); signalNumber != 0) {
    return InterruptedExitStatus(signalNumber);
  }
  status.Clear();
  if (end.programEnded) ShowEndScreenInTerminal(session.FinalScreen(), end.lineFeedsWritten);
  session.Commit();
  return 0;
}

}  // namespace app
