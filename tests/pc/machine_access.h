// Register-level access to a software PC for its tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "pc/vga/ports.h"
#include "pc/vga/vga.h"

namespace pc_test {

inline void WriteIndexed(pc::Machine& machine, uint16_t indexPort, uint8_t index, uint8_t value) {
  machine.OutWord(indexPort, static_cast<uint16_t>(value << 8 | index));
}

inline uint8_t ReadIndexed(pc::Machine& machine, uint16_t indexPort, uint8_t index) {
  machine.OutByte(indexPort, index);
  return machine.InByte(static_cast<uint16_t>(indexPort + 1));
}

// Attribute register through 3C0h, display left on; flip-flop left in its
// index state.
inline void WriteAttribute(pc::Machine& machine, uint8_t index, uint8_t value) {
  machine.InByte(pc::port::InputStatus1);
  machine.OutByte(pc::port::AttributeIndexData, static_cast<uint8_t>(0x20 | index));
  machine.OutByte(pc::port::AttributeIndexData, value);
}

inline uint8_t ReadAttribute(pc::Machine& machine, uint8_t index) {
  machine.InByte(pc::port::InputStatus1);
  machine.OutByte(pc::port::AttributeIndexData, static_cast<uint8_t>(0x20 | index));
  uint8_t value = machine.InByte(pc::port::AttributeDataRead);
  machine.InByte(pc::port::InputStatus1);
  return value;
}

// The unchained planar mode with 640-pixel rows, set up through ports.
inline void EnterUnchainedRegisters(pc::Machine& machine) {
  machine.SetVideoMode(0x13);
  WriteIndexed(machine, pc::port::SequencerIndex, 0x04, 0x06);   // chain 4 off, odd/even off
  WriteIndexed(machine, pc::port::GraphicsIndex, 0x05, 0x40);    // host odd/even off
  WriteIndexed(machine, pc::port::GraphicsIndex, 0x06, 0x05);    // chain odd/even off
  WriteIndexed(machine, pc::port::CrtcIndex, 0x14, 0x00);        // double word off
  WriteIndexed(machine, pc::port::CrtcIndex, 0x17, 0xE3);        // byte mode
  WriteIndexed(machine, pc::port::CrtcIndex, 0x13, 0x50);        // 160-byte rows
}

// Every event, in the order the machine reports it.
struct Event {
  enum Kind { RetraceStart, Frame, Idle, DosOutput } kind;
  pc::Dots time;    // Now() when reported (Idle: from)
  uint64_t value;   // frame number, idle until, or character
  friend bool operator==(const Event&, const Event&) = default;
};

class EventLog : public pc::Observer {
 public:
  explicit EventLog(pc::Machine& machine) : machine_(machine) { machine_.SetObserver(this); }
  ~EventLog() override { machine_.SetObserver(nullptr); }

  void OnRetraceStart(uint64_t frameNumber) override {
    events.push_back({Event::RetraceStart, machine_.Now(), frameNumber});
  }
  void OnFrame(const pc::Frame& frame) override {
    events.push_back({Event::Frame, machine_.Now(), frame.number});
    frames.push_back(frame);
  }
  void OnIdle(pc::Dots from, pc::Dots until) override { events.push_back({Event::Idle, from, until}); }
  void OnDosOutput(uint8_t character) override {
    events.push_back({Event::DosOutput, machine_.Now(), character});
  }

  std::vector<Event> Of(Event::Kind kind) const {
    std::vector<Event> chosen;
    for (const Event& event : events) {
      if (event.kind == kind) {
        chosen.push_back(event);
      }
    }
    return chosen;
  }

  std::vector<Event> events;
  std::vector<pc::Frame> frames;

 private:
  pc::Machine& machine_;
};

}  // namespace pc_test
