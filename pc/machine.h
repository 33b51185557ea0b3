// The software PC: one VGA adapter with its BIOS, a keyboard with the BIOS
// key queue, DOS output, and the emulated clock. The program reaches it
// through program/video/pc.h (see services.cpp); the host front ends drive it here.
#pragma once

#include <cstdint>
#include <memory>

#include "pc/frame.h"
#include "pc/timing.h"

namespace pc {

class Vga;
class Keyboard;

// What a front end hears from the machine. Each call may throw Stop (or any
// exception) to end the program's run; the exception leaves the program
// through the service it was in and reaches the caller of Machine::Run.
class Observer {
 public:
  virtual ~Observer() = default;
  // A vertical retrace has begun: displayed frame `frameNumber` (1, 2, ...)
  // is the refresh that follows. The start address has just been latched.
  virtual void OnRetraceStart(uint64_t /*frameNumber*/) {}
  // Displayed frame `frameNumber` reaches the start of its active display
  // at emulated time `time`. Returns how much of it is read: it is composed
  // that far and handed to OnFrame, or not at all (a frame nobody reads
  // costs nothing).
  virtual FrameWanted WantsFrame(uint64_t /*frameNumber*/, Dots /*time*/) {
    return FrameWanted::Whole;
  }
  // The frame has been composed at the start of its active display.
  virtual void OnFrame(const Frame& /*frame*/) {}
  // The program waits on the retrace flag and the clock jumps from `from`
  // to `until`; a real-time front end sleeps here and feeds in keys. A wait
  // across events comes in stretches, each ending at the next event, which
  // is then delivered on time.
  virtual void OnIdle(Dots /*from*/, Dots /*until*/) {}
  // DOS service 02h wrote a character to standard output.
  virtual void OnDosOutput(uint8_t /*character*/) {}
};

// Thrown by a front end (through an Observer) to stop the program.
struct Stop {};

// Thrown by DOS service 4Ch when the program ends.
struct ProgramExit {
  uint8_t code;
};

class Machine {
 public:
  Machine();
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // Runs `program` with this machine behind program/video/pc.h until it ends through
  // DOS service 4Ch (returns its exit code) or an observer stops it (returns
  // -1; other exceptions pass through). A program that returns gives 0.
  int Run(void (*program)());

  void SetObserver(Observer* observer) { observer_ = observer; }
  // Whether DOS output reaches the screen (the default), as it does when
  // standard output is the console; redirected to a file or a pipe, it
  // goes to the observer alone and the text cursor stays where it was.
  void SetDosOutputShown(bool shown) { dosOutputShown_ = shown; }

  // The services of program/video/pc.h, as the program calls them.
  uint8_t InByte(uint16_t port);
  void OutByte(uint16_t port, uint8_t value);
  void OutWord(uint16_t port, uint16_t value);
  void OutString(uint16_t port, const uint8_t* bytes, uint16_t count);
  void DisableInterrupts();
  void EnableInterrupts();
  uint8_t ReadByte(uint16_t segment, uint16_t offset);
  void WriteByte(uint16_t segment, uint16_t offset, uint8_t value);
  void WriteWord(uint16_t segment, uint16_t offset, uint16_t value);
  void FillBytes(uint16_t segment, uint16_t offset, uint8_t value, uint16_t count);
  void CopyBytes(uint16_t segment, uint16_t offset, const uint8_t* source, uint16_t count);
  // The segment of a run of far writes, held as a segment register would be.
  void SetFarSegment(uint16_t segment) { farSegment_ = segment; }
  void WriteFarByte(uint16_t offset, uint8_t value) { WriteByte(farSegment_, offset, value); }
  void WriteFarPair(uint16_t offset, uint8_t first, uint8_t second) {
    WriteWord(farSegment_, offset, static_cast<uint16_t>(first | second << 8));
  }
  void WriteFarPairAt(uint16_t base, uint16_t displacement, uint8_t first, uint8_t second) {
    WriteFarPair(static_cast<uint16_t>(base + displacement), first, second);
  }
  void SetVideoMode(uint8_t mode);
  void SetBlinkEnable(uint8_t blink);
  uint32_t GetFontAddress(uint8_t font);  // segment << 16 | offset
  void SetAllPaletteRegisters(const uint8_t* table);
  void SetBlockOfDacRegisters(uint16_t first, uint16_t count, const uint8_t* table);
  void LoadUserFont(const uint8_t* table, uint16_t count, uint16_t first, uint8_t block, uint8_t bytesPerGlyph);
  bool KeyWaiting();
  // Waits frame by frame for a key if none is queued; with no observer to
  // bring one, throws Stop.
  uint16_t ReadKey();
  void WriteCharacter(uint8_t character);
  [[noreturn]] void Terminate(uint8_t exitCode);

  // Host side.
  Dots Now() const { return now_; }
  bool InterruptsEnabled() const { return interruptsEnabled_; }
  uint64_t RetraceStarts() const;  // displayed frames begun so far
  Vga& vga() { return *vga_; }
  const Vga& vga() const { return *vga_; }
  Keyboard& keyboard() { return *keyboard_; }
  const Keyboard& keyboard() const { return *keyboard_; }
  // Composes the display as it would be shown now (for screenshots/tests).
  void ComposeNow(Frame& frame) const;

  // Advances the clock by `dots`, delivering retrace starts and frames.
  void Advance(Dots dots);

 private:
  // The next retrace start or composition, whichever comes first.
  struct Events {
    uint64_t retraceStarts = 0;
    uint64_t framesComposed = 0;
    Dots next = RetraceStartInFrame;
  };
  // Reads of Input Status #1 in a row with one value and no other access
  // between them: the third is an idle poll.
  struct StatusPolls {
    uint8_t value = 0;
    int count = 0;
  };
  // What the BIOS keeps of the video mode and the teletype cursor.
  struct Bios {
    uint8_t mode = 0;
    bool modeKnown = false;
    uint8_t cursorRow = 0;
    uint8_t cursorColumn = 0;
  };

  void DeliverNextEvent();
  // Idles to `until`: OnIdle for each stretch between events, events on time.
  void IdleUntil(Dots until);
  Dots NextRetraceStart() const;
  void ComposeInto(Frame& frame, FrameWanted wanted) const;
  uint8_t ReadLinear(uint32_t linear) const;
  void WriteLinear(uint32_t linear, uint8_t value);
  // The BIOS mode set without its cost; returns the bytes it cleared.
  uint32_t LoadVideoMode(uint8_t mode);
  void PlaceCursor(uint8_t row, uint8_t column);
  // Returns the text memory bytes the teletype wrote.
  uint32_t Teletype(uint8_t character);
  uint32_t ScrollTextUp();

  Dots now_ = 0;
  bool interruptsEnabled_ = true;
  uint16_t farSegment_ = 0;
  Observer* observer_ = nullptr;
  bool dosOutputShown_ = true;
  std::unique_ptr<Vga> vga_;
  std::unique_ptr<Keyboard> keyboard_;
  std::unique_ptr<Frame> frame_;  // the composition buffer handed to OnFrame
  Events events_;
  StatusPolls polls_;
  Bios bios_;
};

}  // namespace pc
