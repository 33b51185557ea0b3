// The software PC's port and memory interface driven by sequences of
// operations, each one record of eight bytes: an operation byte and its
// operands (see Record). Port reads and writes of any port and value, 16-bit
// and string outputs, memory reads, writes, fills and copies at any
// segment:offset, mode sets of any number, the blink setting, the font
// address, key pushes and reads, DOS output, the clock, retrace waits as the
// program polls them, an observer that hears every retrace, frame and idle
// stretch, and composed frames. Nothing may crash or reach outside the
// model's memory (the sanitizers watch); the clock only moves on; every
// composed frame is one the presenter can show.
//
// Long sequences are cheap: each operation costs little, and the costly ones
// (fills, copies, mode sets, frames) draw on a budget per input, after which
// they are skipped. A custom mutator inserts, removes, repeats, swaps and
// changes whole records, so that a mutation never shifts the operands of
// the records after it.
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "pc/frame.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/vga/vga.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_target.h"

// libFuzzer's own mutation of a byte range; absent (null) in a replay build,
// which never mutates.
extern "C" __attribute__((weak)) size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

// One operation: which (op, modulo the number of operations), a selector
// (port or segment choice, the shift of a count), two words and two bytes.
struct Record {
  static constexpr size_t Size = 8;
  uint8_t op;
  uint8_t select;
  uint16_t a;
  uint16_t b;
  uint8_t value;
  uint8_t count;

  static Record At(const uint8_t* bytes) {
    return Record{bytes[0],
                  bytes[1],
                  static_cast<uint16_t>(bytes[2] | bytes[3] << 8),
                  static_cast<uint16_t>(bytes[4] | bytes[5] << 8),
                  bytes[6],
                  bytes[7]};
  }
};

// What one input may spend on the costly operations, in bytes written to
// video memory; composing a frame or setting a mode costs about as much time
// as writing 12,000 or 16,000 bytes in the instrumented build. A whole budget
// is some 100 ms there.
constexpr int64_t BudgetPerInput = 64 * 1024;
constexpr int64_t FrameCost = 12'000;
constexpr int64_t ModeSetCost = 16'000;
// A key read with an observer waits at most this many frames for its key.
constexpr uint64_t LongestKeyWait = 4;
// A retrace wait polls Input Status #1 at most this often.
constexpr int LongestRetracePoll = 4096;
constexpr uint16_t InputStatus1 = 0x3DA;
constexpr uint8_t VerticalRetraceBit = 0x08;

class Budget {
 public:
  bool Spend(int64_t units) {
    if (units > left_) return false;
    left_ -= units;
    return true;
  }

 private:
  int64_t left_ = BudgetPerInput;
};

// Mostly the adapter's own ports (3C0h..3DFh), sometimes any port at all.
uint16_t Port(const Record& record) {
  if (record.select & 0x80) return record.b;
  return static_cast<uint16_t>(0x3C0 + (record.select & 0x1F));
}

// Mostly the windows the program uses (A000h, B000h, B800h, the font at
// F000h, A800h), sometimes any segment.
uint16_t Segment(const Record& record) {
  static constexpr uint16_t Usual[] = {0xA000, 0xB000, 0xB800, 0xF000, 0xA800};
  const unsigned choice = record.select & 0x07;
  return choice < std::size(Usual) ? Usual[choice] : record.b;
}

// 0 to 65535, small ones more often: (count + 1) shifted by 0..8, less 1.
uint16_t Count(const Record& record) {
  const unsigned shift = (record.select >> 3) % 9;
  return static_cast<uint16_t>(((uint32_t{record.count} + 1) << shift) - 1);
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

// A front end in miniature: hears every event, checks its order, and brings
// a key to a read that waits for one. Composing frames costs budget; when
// the budget is spent it leaves the machine.
class CheckingObserver final : public pc::Observer {
 public:
  CheckingObserver(pc::Machine& machine, Budget& budget) : machine_(machine), budget_(budget) {}

  void Attach() {
    retraceStarts_ = machine_.RetraceStarts();
    idleUntil_ = machine_.Now();
    machine_.SetObserver(this);
  }
  void Detach() { machine_.SetObserver(nullptr); }
  void BringKeyAfter(uint64_t frames, uint16_t key) {
    keyAtFrame_ = retraceStarts_ + 1 + std::min(frames, LongestKeyWait);
    key_ = key;
  }

  void OnRetraceStart(uint64_t frameNumber) override {
    fuzz::Require(frameNumber == retraceStarts_ + 1, "retrace starts out of order");
    retraceStarts_ = frameNumber;
    if (!budget_.Spend(FrameCost)) {
      Detach();  // the frame is not composed, a waiting key read stops
      return;
    }
    if (keyAtFrame_ != 0 && frameNumber >= keyAtFrame_) {
      keyAtFrame_ = 0;
      machine_.keyboard().Push(key_);
    }
  }
  void OnFrame(const pc::Frame& frame) override {
    fuzz::Require(frame.number == retraceStarts_, "a frame numbered other than its retrace");
    RequireShowable(frame);
  }
  void OnIdle(pc::Dots from, pc::Dots until) override {
    fuzz::Require(from < until && from >= idleUntil_, "an idle stretch out of order");
    idleUntil_ = until;
  }

 private:
  pc::Machine& machine_;
  Budget& budget_;
  uint64_t retraceStarts_ = 0;
  pc::Dots idleUntil_ = 0;
  uint64_t keyAtFrame_ = 0;
  uint16_t key_ = 0;
};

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
  WaitForRetrace,
  Observe,
  Compose,
  SetBlinkEnable,
  Count
};

class Run {
 public:
  Run(const uint8_t* data, size_t size)
      : data_(data), size_(size), frame_(std::make_unique<pc::Frame>()), observer_(machine_, budget_) {}

  void Perform(const Record& record);
  void Finish() {
    observer_.Detach();
    machine_.ComposeNow(*frame_);
    RequireShowable(*frame_);
  }

 private:
  // `count` bytes of the input itself, from `offset` on, round and round.
  std::vector<uint8_t> Payload(size_t offset, uint16_t count) const {
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = data_[(offset + i) % size_];
    return bytes;
  }
  void ReadKey(const Record& record);
  void WaitForRetrace(const Record& record);

  const uint8_t* data_;
  size_t size_;
  pc::Machine machine_;
  Budget budget_;
  std::unique_ptr<pc::Frame> frame_;
  CheckingObserver observer_;
};

void Run::ReadKey(const Record& record) {
  if (machine_.KeyWaiting()) {
    machine_.ReadKey();
    return;
  }
  // With an observer, which brings a key some frames later, the read waits
  // frame by frame for it; without one (or once the observer has left), it
  // stops.
  if (record.value & 1) observer_.Attach();
  observer_.BringKeyAfter(record.count, record.a);
  try {
    machine_.ReadKey();
  } catch (const pc::Stop&) {
  }
}

// The show's wait: poll 3DAh until the retrace bit is up (or, with bit 0 of
// the value, down), as many times as it takes but never more than a bound.
void Run::WaitForRetrace(const Record& record) {
  const uint8_t wanted = (record.value & 1) ? 0 : VerticalRetraceBit;
  for (int poll = 0; poll < LongestRetracePoll; ++poll) {
    if ((machine_.InByte(InputStatus1) & VerticalRetraceBit) == wanted) return;
  }
}

void Run::Perform(const Record& record) {
  switch (static_cast<Operation>(record.op % static_cast<uint8_t>(Operation::Count))) {
    case Operation::OutByte:
      machine_.OutByte(Port(record), record.value);
      break;
    case Operation::InByte:
      machine_.InByte(Port(record));
      break;
    case Operation::OutWord:
      machine_.OutWord(Port(record), record.a);
      break;
    case Operation::OutString: {
      const uint16_t count = record.count;
      if (!budget_.Spend(count)) break;
      const std::vector<uint8_t> bytes = Payload(record.a, count);
      machine_.OutString(Port(record), bytes.data(), count);
      break;
    }
    case Operation::ReadByte:
      machine_.ReadByte(Segment(record), record.a);
      break;
    case Operation::WriteByte:
      machine_.WriteByte(Segment(record), record.a, record.value);
      break;
    case Operation::WriteWord:
      machine_.WriteWord(Segment(record), record.a, static_cast<uint16_t>(record.value | record.count << 8));
      break;
    case Operation::FillBytes: {
      const uint16_t count = Count(record);
      if (budget_.Spend(count)) machine_.FillBytes(Segment(record), record.a, record.value, count);
      break;
    }
    case Operation::CopyBytes: {
      const uint16_t count = Count(record);
      if (!budget_.Spend(count)) break;
      const std::vector<uint8_t> bytes = Payload(size_t{record.value} * 32, count);
      machine_.CopyBytes(Segment(record), record.a, bytes.data(), count);
      break;
    }
    case Operation::SetVideoMode:
      if (budget_.Spend(ModeSetCost)) machine_.SetVideoMode(record.value);
      break;
    case Operation::ReadFont: {
      const uint32_t address = machine_.GetFontAddress(record.value);
      machine_.ReadByte(static_cast<uint16_t>(address >> 16), static_cast<uint16_t>(address + record.a));
      break;
    }
    case Operation::PushKey: {
      const size_t before = machine_.keyboard().Count();
      const bool queued = machine_.keyboard().Push(record.a);
      fuzz::Require(queued == (before < pc::Keyboard::Capacity), "the key queue took a key it had no room for");
      break;
    }
    case Operation::ReadKey:
      ReadKey(record);
      break;
    case Operation::WriteCharacter:
      machine_.WriteCharacter(record.value);
      break;
    case Operation::Advance: {
      const pc::Dots before = machine_.Now();
      const pc::Dots dots = pc::Dots{record.a} << (record.value % 12);
      machine_.Advance(dots);
      fuzz::Require(machine_.Now() == before + dots, "the clock did not advance by what was asked");
      break;
    }
    case Operation::Interrupts:
      if (record.value & 1) {
        machine_.DisableInterrupts();
      } else {
        machine_.EnableInterrupts();
      }
      break;
    case Operation::WaitForRetrace:
      WaitForRetrace(record);
      break;
    case Operation::Observe:
      if (record.value & 1) {
        observer_.Attach();
      } else {
        observer_.Detach();
      }
      break;
    case Operation::Compose:
      if (!budget_.Spend(FrameCost)) break;
      machine_.ComposeNow(*frame_);
      RequireShowable(*frame_);
      break;
    case Operation::SetBlinkEnable:
      machine_.SetBlinkEnable(record.value);
      fuzz::Require(machine_.vga().attribute.Blink() == bool(record.value & 1),
                    "video service 10h/03h left the blink enable otherwise than BL bit 0 asked");
      break;
    case Operation::Count:
      break;
  }
}

// The records of an input, as a list to edit; a partial last record is
// dropped.
std::vector<std::array<uint8_t, Record::Size>> RecordsOf(const uint8_t* data, size_t size) {
  std::vector<std::array<uint8_t, Record::Size>> records(size / Record::Size);
  for (size_t i = 0; i < records.size(); ++i) {
    std::memcpy(records[i].data(), data + i * Record::Size, Record::Size);
  }
  return records;
}

size_t Store(const std::vector<std::array<uint8_t, Record::Size>>& records, uint8_t* data, size_t maxSize) {
  const size_t count = std::min(records.size(), maxSize / Record::Size);
  for (size_t i = 0; i < count; ++i) std::memcpy(data + i * Record::Size, records[i].data(), Record::Size);
  return count * Record::Size;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Run run(data, size);
  for (size_t at = 0; at + Record::Size <= size; at += Record::Size) {
    run.Perform(Record::At(data + at));
  }
  run.Finish();
  return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  std::minstd_rand random(seed);
  const auto below = [&](size_t n) { return n == 0 ? 0 : static_cast<size_t>(random() % n); };
  auto records = RecordsOf(data, size);
  const size_t room = maxSize / Record::Size;
  switch (below(records.empty() ? 1 : 6)) {
    case 0: {  // a new record anywhere
      std::array<uint8_t, Record::Size> record{};
      for (uint8_t& byte : record) byte = static_cast<uint8_t>(random());
      if (records.size() < room) records.insert(records.begin() + static_cast<long>(below(records.size() + 1)), record);
      break;
    }
    case 1: {  // a run of records removed
      const size_t first = below(records.size());
      const size_t count = 1 + below(std::min<size_t>(records.size() - first, 16));
      records.erase(records.begin() + static_cast<long>(first), records.begin() + static_cast<long>(first + count));
      break;
    }
    case 2: {  // a run of records repeated a few times, where it was or elsewhere
      const size_t first = below(records.size());
      const size_t count = 1 + below(std::min<size_t>(records.size() - first, 32));
      const std::vector<std::array<uint8_t, Record::Size>> run(records.begin() + static_cast<long>(first),
                                                               records.begin() + static_cast<long>(first + count));
      const size_t times = 1 + below(8);
      const size_t at = below(2) ? first : below(records.size() + 1);
      for (size_t i = 0; i < times && records.size() + run.size() <= room; ++i) {
        records.insert(records.begin() + static_cast<long>(at), run.begin(), run.end());
      }
      break;
    }
    case 3: {  // two records swapped
      std::swap(records[below(records.size())], records[below(records.size())]);
      break;
    }
    case 4: {  // one record's operands changed by libFuzzer's own mutations
      std::array<uint8_t, Record::Size>& record = records[below(records.size())];
      if (LLVMFuzzerMutate != nullptr) {
        std::array<uint8_t, Record::Size> bytes = record;
        const size_t kept = LLVMFuzzerMutate(bytes.data(), Record::Size, Record::Size);
        std::fill(bytes.begin() + static_cast<long>(std::min(kept, Record::Size)), bytes.end(), 0);
        record = bytes;
      } else {
        record[below(Record::Size)] ^= static_cast<uint8_t>(1u << below(8));
      }
      break;
    }
    default:  // libFuzzer's mutations over the whole input, now and then
      if (LLVMFuzzerMutate != nullptr) {
        size = LLVMFuzzerMutate(data, size, maxSize);
        return size - size % Record::Size;
      }
      break;
  }
  return Store(records, data, maxSize);
}

extern "C" size_t LLVMFuzzerCustomCrossOver(const uint8_t* data1, size_t size1, const uint8_t* data2, size_t size2,
                                            uint8_t* out, size_t maxOutSize, unsigned seed) {
  // The start of one sequence, then the end of the other.
  std::minstd_rand random(seed);
  auto first = RecordsOf(data1, size1);
  const auto second = RecordsOf(data2, size2);
  first.resize(first.empty() ? 0 : random() % (first.size() + 1));
  const size_t from = second.empty() ? 0 : random() % (second.size() + 1);
  first.insert(first.end(), second.begin() + static_cast<long>(from), second.end());
  return Store(first, out, maxOutSize);
}
