/*
 * Paces the show against the wall clock, presents its frames and passes window events on. During
 * the run, Consume shows a frame and WaitUntil sleeps to its due time; both waiting and the final
 * hold go through WaitForEvents, which hands events to Handle. Handle records a close in
 * closeRequested_, which ends this wait and later ones. RunWindow orders it all: run, hold, close
 * the window, then write the end screen to the terminal.
 */
#include "app/window.h"

#include <optional>
#include <thread>

#include "app/interrupt.h"
#include "app/key_map.h"
#include "app/session.h"
#include "app/terminal_screen.h"
#include "app/text_renderer.h"
#include "pc/keyboard.h"

namespace app {
namespace {

using Clock = PaceKeeper::Clock;

// Below this, a wait is a plain sleep rather than a wait for events...
constexpr auto ShortestEventWait = std::chrono::milliseconds(2);
// ...unless the events have not been looked at for this long.
constexpr auto LongestWithoutEvents = std::chrono::milliseconds(20);

Clock::duration FramesToWallTime(uint64_t frames) {
  return std::chrono::duration_cast<Clock::duration>(DotsToWallTime(frames * pc::DotsPerFrame));
}

}  // namespace

WindowFrontEnd::WindowFrontEnd(SdlDisplay& display, pc::Keyboard& keyboard,
                               PresentLog* presentLog)
    : display_(display), keyboard_(keyboard), presentLog_(presentLog) {}

void WindowFrontEnd::Consume(const pc::Frame& frame) {
  display_.Present(frame, frame.number);
  lastFrameNumber_ = frame.number;
  if (presentLog_ != nullptr) presentLog_->Presented(frame);
}

void WindowFrontEnd::WaitUntil(pc::Dots time) {
  // The result is dropped here: a close is seen through CloseRequested, a signal through
  // PendingInterrupt.
  WaitForEvents(pace_.DueTime(time, Clock::now()), false);
}

bool WindowFrontEnd::WaitForEvents(Clock::time_point due, bool hold) {
  SDL_Event event;
  while (!closeRequested_ && PendingInterrupt() == 0) {
    const auto now = Clock::now();
    if (now >= due) {
      // When the show runs late, a look at the events on each call would cost more time, so it is
      // skipped until 20 ms have passed since the last one.
      if (now - lastPump_ < LongestWithoutEvents) return true;
      // Behind the clock for a while: still look at the events.
      lastPump_ = now;
      while (SDL_PollEvent(&event)) {
        if (Handle(event, hold)) return false;
      }
      return !closeRequested_;
    }
    const auto remaining = due - now;
    if (remaining < ShortestEventWait && now - lastPump_ < LongestWithoutEvents) {
      std::this_thread::sleep_until(due);
      continue;
    }
    // The wait stops about 1 ms early, as SDL counts whole milliseconds: with 10.5 ms left it
    // waits up to 9, and the next turn sleeps the last 1.5 precisely.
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
    case SDL_KEYDOWN:
      // Auto-repeat does not end the hold, so a key still down from the show cannot dismiss the
      // end screen.
      if (hold) return event.key.repeat == 0;
      if (const auto keystroke = BiosKeystroke(event.key.keysym.scancode, event.key.keysym.mod)) {
        keyboard_.Push(*keystroke);  // a full queue drops it, as the BIOS does
      }
      return false;
    default:
      return false;
  }
}

void WindowFrontEnd::HoldEndScreen(const pc::Frame& screen) {
  // The adapter keeps refreshing: count on from the last frame shown, and
  // present again only when the cursor's blink phase changes.
  const Clock::time_point start = Clock::now();
  uint64_t blinkFrame = lastFrameNumber_ + 1;
  for (;;) {
    display_.Present(screen, blinkFrame);
    // The next multiple of the phase length, strictly above blinkFrame: with a length of 8, 21
    // gives 24 and 24 gives 32.
    const uint64_t nextPhase = (blinkFrame / CursorPhaseFrames + 1) * CursorPhaseFrames;
    // Due times count from start, not from the last wake-up, so delays do not add up. Frame
    // lastFrameNumber_ + 1 is the one shown at start, hence the - 1.
    if (!WaitForEvents(start + FramesToWallTime(nextPhase - lastFrameNumber_ - 1), true)) return;
    blinkFrame = nextPhase;
  }
}

int RunWindow(const Options& options, std::FILE* dosOutput) {
  Session session(options, dosOutput);
  std::optional<PresentLog> presentLog;
  if (options.presentLog) presentLog.emplace(*options.presentLog);
  std::optional<SdlDisplay> display;
  display.emplace();
  WindowFrontEnd window(*display, session.keyboard(), presentLog ? &*presentLog : nullptr);

  const SessionEnd end = session.Run(&window, &window);
  // A run cut short by a close or a signal shows no end screen, neither here nor in the terminal.
  if (!end.programEnded || end.signalNumber != 0) return ExitStatusOf(end);
  if (!options.closeAtEnd) window.HoldEndScreen(session.FinalScreen());
  // The window goes away before the terminal is written to. The front end still refers to the
  // display, so it must not be used after this.
  display.reset();
  // A signal may have ended the hold, after SessionEnd was filled in, so it is asked for again.
  if (const int signalNumber = PendingInterrupt(); signalNumber != 0) {
    return InterruptedExitStatus(signalNumber);
  }
  ShowEndScreenInTerminal(session.FinalScreen(), end.lineFeedsWritten);
  return 0;
}

}  // namespace app
