// The software PC: one VGA adapter with its BIOS, a keyboard with the BIOS
// key queue, DOS output, and the emulated clock. The program reaches it
// through video/pc.h (see services.cpp); the host front ends drive it here.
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
  // The frame has been composed at the start of its active display.
  virtual void OnFrame(const Frame& /*frame*/) {}
  // The program waits on the retrace flag and the clock jumps from `from`
  // to `until`; a real-time front end sleeps here and feeds in keys.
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

  // Runs `program` with this machine behind video/pc.h until it ends through
  // DOS service 4Ch (returns its exit code) or an observer stops it (returns
  // -1; other exceptions pass through).
  int Run(void (*program)());

  void SetObserver(Observer* observer) { observer_ = observer; }

  // The services of video/pc.h, as the program calls them.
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
  void SetVideoMode(uint8_t mode);
  uint32_t GetFontAddress(uint8_t font);  // segment << 16 | offset
  bool KeyWaiting();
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
  Dots now_ = 0;
  bool interruptsEnabled_ = true;
  Observer* observer_ = nullptr;
  std::unique_ptr<Vga> vga_;
  std::unique_ptr<Keyboard> keyboard_;
  // ... the implementation adds what it needs
};

}  // namespace pc
