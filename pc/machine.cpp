// The machine's clock and its events: the retrace start of displayed frame
// N at (N - 1) refreshes plus line 412, its composition at N refreshes.
#include "pc/machine.h"

#include "pc/bios/video_modes.h"
#include "pc/frame_checksum.h"
#include "pc/keyboard.h"
#include "pc/services.h"
#include "pc/vga/scanout.h"
#include "pc/vga/vga.h"

namespace pc {

Machine::Machine()
    : vga_(std::make_unique<Vga>()), keyboard_(std::make_unique<Keyboard>()), frame_(std::make_unique<Frame>()) {
  // The text mode that the command line leaves behind.
  LoadVideoMode(BiosMode03h);
}

Machine::~Machine() = default;

int Machine::Run(void (*program)()) {
  ScopedMachine bind(*this);
  try {
    program();
  } catch (const ProgramExit& exit) {
    return exit.code;
  } catch (const Stop&) {
    return -1;
  }
  return 0;
}

uint64_t Machine::RetraceStarts() const {
  return events_.retraceStarts;
}

void Machine::Advance(Dots dots) {
  Dots target = now_ + dots;
  while (events_.next <= target) {
    now_ = events_.next;
    DeliverNextEvent();
  }
  now_ = target;
}

Dots Machine::NextRetraceStart() const {
  return events_.retraceStarts * DotsPerFrame + RetraceStartInFrame;
}

void Machine::DeliverNextEvent() {
  // The schedule moves on before the observer hears of the event, so that
  // an observer that stops the program leaves a consistent machine.
  if (events_.retraceStarts == events_.framesComposed) {
    uint64_t frameNumber = ++events_.retraceStarts;
    vga_->crtc.LatchStartAddress();
    events_.next = frameNumber * DotsPerFrame;
    if (observer_) {
      observer_->OnRetraceStart(frameNumber);
    }
    return;
  }
  ++events_.framesComposed;
  events_.next = NextRetraceStart();
  const FrameWanted wanted =
      observer_ ? observer_->WantsFrame(events_.retraceStarts, now_) : FrameWanted::No;
  if (wanted != FrameWanted::No) {
    ComposeInto(*frame_, wanted);
    observer_->OnFrame(*frame_);
  }
}

void Machine::IdleUntil(Dots until) {
  while (events_.next <= until) {
    if (now_ < events_.next && observer_) {
      observer_->OnIdle(now_, events_.next);
    }
    now_ = events_.next;
    DeliverNextEvent();
  }
  if (now_ < until && observer_) {
    observer_->OnIdle(now_, until);
  }
  now_ = until;
}

void Machine::ComposeInto(Frame& frame, FrameWanted wanted) const {
  if (wanted == FrameWanted::Checksums) {
    ComposeChecksums(*vga_, frame);
  } else {
    Compose(*vga_, frame);
  }
  frame.number = events_.retraceStarts;
  frame.time = now_;
  if (!bios_.modeKnown) {
    // A mode this BIOS does not set up: nothing it can show.
    frame.mode = DisplayMode::Other;
    frame.pixels.fill(0);
    frame.pixelsBlank.set = true;
    frame.text.fill(0);
    if (frame.screenCrc32) frame.screenCrc32 = Crc32(frame.pixels.data(), frame.pixels.size());
  }
}

void Machine::ComposeNow(Frame& frame) const {
  ComposeInto(frame, FrameWanted::Whole);
}

void Machine::DisableInterrupts() {
  interruptsEnabled_ = false;
}

void Machine::EnableInterrupts() {
  interruptsEnabled_ = true;
}

}  // namespace pc
