// The software PC's port and memory interface driven by any bytes, read as a
// sequence of operations: port reads and writes of any port and value, 16-bit
// and string outputs, memory reads, writes, fills and copies at any
// segment:offset, mode sets of any number, the blink setting, the font
// address, key pushes and reads, DOS output, the clock, and now and then a
// composed frame. Nothing may crash or reach outside the model's memory (the
// sanitizers watch); a composed frame must be one the presenter can show.
#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "pc/frame.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/vga/vga.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

// The input, taken from the front; past its end every read gives 0.
class OperationReader {
 public:
  OperationReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool Done() const { return at_ >= size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint16_t Word() {
    uint16_t low = Byte();
    return static_cast<uint16_t>(low | Byte() << 8);
  }
  // Up to `count` of the bytes left, in a buffer of exactly that size.
  std::vector<uint8_t> Bytes(size_t count) {
    count = std::min(count, size_ - std::min(at_, size_));
    std::vector<uint8_t> bytes(data_ + at_, data_ + at_ + count);
    at_ += count;
    return bytes;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// Mostly the adapter's own ports (3C0h..3DFh), sometimes any port at all.
uint16_t Port(OperationReader& in) {
  uint8_t choice = in.Byte();
  if (choice & 0x80) {
    return in.Word();
  }
  return static_cast<uint16_t>(0x3C0 + (choice & 0x1F));
}

// Mostly the windows the program uses (A000h, B800h, the font), sometimes
// any segment.
uint16_t Segment(OperationReader& in) {
  static constexpr uint16_t Usual[] = {0xA000, 0xB000, 0xB800, 0xF000, 0xA800};
  uint8_t choice = in.Byte();
  if (choice < 0xC0) {
    return Usual[choice % std::size(Usual)];
  }
  return in.Word();
}

// Fills and copies are long on purpose, but not so long that one input
// takes seconds.
uint16_t Count(OperationReader& in) {
  uint16_t count = in.Word();
  return (count & 0x8000) ? count : static_cast<uint16_t>(count & 0x0FFF);
}

void RequireShowable(const pc::Frame& frame) {
  fuzz::Require(frame.panning <= 3, "a frame panned by more than 3 pixels");
  fuzz::Require(frame.mode <= pc::DisplayMode::Other, "a frame in no known mode");
  fuzz::Require(frame.cursorRow < pc::TextRows && frame.cursorColumn < pc::TextColumns,
                "a text cursor off the screen");
  for (uint8_t component : frame.dac) {
    fuzz::Require(component <= 0x3F, "a DAC component of more than 6 bits");
  }
}

enum class Operation : uint8_t {
  OutByte,
  InByte,
  OutWord,
  OutString,
  ReadByte,
  WriteByte,
  WriteWord,
  FillBytes,
  CopyBytes,
  SetVideoMode,
  ReadFont,
  PushKey,
  ReadKey,
  WriteCharacter,
  Advance,
  Interrupts,
  Compose,
  SetBlinkEnable,
  Count
};

void Perform(pc::Machine& machine, pc::Frame& frame, OperationReader& in) {
  auto operation = static_cast<Operation>(in.Byte() % static_cast<uint8_t>(Operation::Count));
  switch (operation) {
    case Operation::OutByte: {
      uint16_t port = Port(in);
      machine.OutByte(port, in.Byte());
      break;
    }
    case Operation::InByte:
      machine.InByte(Port(in));
      break;
    case Operation::OutWord: {
      uint16_t port = Port(in);
      machine.OutWord(port, in.Word());
      break;
    }
    case Operation::OutString: {
      uint16_t port = Port(in);
      std::vector<uint8_t> bytes = in.Bytes(in.Byte());
      machine.OutString(port, bytes.data(), static_cast<uint16_t>(bytes.size()));
      break;
    }
    case Operation::ReadByte: {
      uint16_t segment = Segment(in);
      machine.ReadByte(segment, in.Word());
      break;
    }
    case Operation::WriteByte: {
      uint16_t segment = Segment(in);
      uint16_t offset = in.Word();
      machine.WriteByte(segment, offset, in.Byte());
      break;
    }
    case Operation::WriteWord: {
      uint16_t segment = Segment(in);
      uint16_t offset = in.Word();
      machine.WriteWord(segment, offset, in.Word());
      break;
    }
    case Operation::FillBytes: {
      uint16_t segment = Segment(in);
      uint16_t offset = in.Word();
      uint8_t value = in.Byte();
      machine.FillBytes(segment, offset, value, Count(in));
      break;
    }
    case Operation::CopyBytes: {
      uint16_t segment = Segment(in);
      uint16_t offset = in.Word();
      std::vector<uint8_t> bytes = in.Bytes(in.Word());
      machine.CopyBytes(segment, offset, bytes.data(), static_cast<uint16_t>(bytes.size()));
      break;
    }
    case Operation::SetVideoMode:
      machine.SetVideoMode(in.Byte());
      break;
    case Operation::ReadFont: {
      uint32_t address = machine.GetFontAddress(in.Byte());
      auto segment = static_cast<uint16_t>(address >> 16);
      auto offset = static_cast<uint16_t>(address + in.Word());
      machine.ReadByte(segment, offset);
      break;
    }
    case Operation::PushKey: {
      size_t before = machine.keyboard().Count();
      bool queued = machine.keyboard().Push(in.Word());
      fuzz::Require(queued == (before < pc::Keyboard::Capacity), "the key queue took a key it had no room for");
      break;
    }
    case Operation::ReadKey:
      if (machine.KeyWaiting()) {
        machine.ReadKey();
      } else {
        // With no observer to bring a key, a read of an empty queue stops.
        bool stopped = false;
        try {
          machine.ReadKey();
        } catch (const pc::Stop&) {
          stopped = true;
        }
        fuzz::Require(stopped, "a key read of an empty queue returned");
      }
      break;
    case Operation::WriteCharacter:
      machine.WriteCharacter(in.Byte());
      break;
    case Operation::Advance: {
      pc::Dots before = machine.Now();
      pc::Dots dots = pc::Dots{in.Word()} << (in.Byte() % 12);
      machine.Advance(dots);
      fuzz::Require(machine.Now() == before + dots, "the clock did not advance by what was asked");
      break;
    }
    case Operation::Interrupts:
      if (in.Byte() & 1) {
        machine.DisableInterrupts();
      } else {
        machine.EnableInterrupts();
      }
      break;
    case Operation::Compose:
      machine.ComposeNow(frame);
      RequireShowable(frame);
      break;
    case Operation::SetBlinkEnable: {
      uint8_t blink = in.Byte();
      machine.SetBlinkEnable(blink);
      fuzz::Require(machine.vga().attribute.Blink() == bool(blink & 1),
                    "video service 10h/03h left the blink enable otherwise than BL bit 0 asked");
      break;
    }
    case Operation::Count:
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pc::Machine machine;
  auto frame = std::make_unique<pc::Frame>();
  OperationReader in(data, size);
  pc::Dots before = machine.Now();
  while (!in.Done()) {
    Perform(machine, *frame, in);
    fuzz::Require(machine.Now() >= before, "the clock went back");
    before = machine.Now();
  }
  machine.ComposeNow(*frame);
  RequireShowable(*frame);
  return 0;
}
