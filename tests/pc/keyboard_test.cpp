// The BIOS key queue and keyboard services 00h and 01h.
#include <gtest/gtest.h>

#include "pc/keyboard.h"
#include "pc/machine.h"
#include "tests/pc/machine_access.h"

namespace {

using pc_test::Event;

// Some tests use the key queue alone, others go through the machine's keyboard services, which
// work on the same queue. On an empty queue ReadKey idles from event to event, so a key can only
// arrive through an observer called during the wait.
TEST(KeyQueue, HoldsFifteenKeysInOrderAndDropsTheSixteenth) {
  pc::Keyboard keyboard;
  EXPECT_FALSE(keyboard.Waiting());
  for (uint16_t k = 1; k <= 15; ++k) {
    EXPECT_TRUE(keyboard.Push(static_cast<uint16_t>(0x1000 + k))) << k;
  }
  EXPECT_FALSE(keyboard.Push(0x2000));
  EXPECT_EQ(keyboard.Count(), 15u);
  for (uint16_t k = 1; k <= 15; ++k) {
    EXPECT_EQ(keyboard.Take(), 0x1000 + k);
  }
  EXPECT_FALSE(keyboard.Waiting());
  EXPECT_EQ(keyboard.Take(), 0) << "nothing to take";
}

TEST(KeyQueue, KeepsOrderAcrossTheEndOfItsRing) {
  pc::Keyboard keyboard;
  uint16_t pushed = 0;
  uint16_t taken = 0;
  // Ten keys stay queued while forty more pass through, far more than the fifteen it can hold, so
  // its positions must wrap.
  while (pushed < 10) {
    ASSERT_TRUE(keyboard.Push(pushed++));
  }
  for (int round = 0; round < 40; ++round) {
    ASSERT_TRUE(keyboard.Push(pushed++));
    ASSERT_EQ(keyboard.Take(), taken++);
  }
  EXPECT_EQ(keyboard.Count(), 10u);
}

TEST(KeyboardServices, KeyWaitingPeeksAndReadKeyTakes) {
  pc::Machine machine;
  EXPECT_FALSE(machine.KeyWaiting());
  machine.keyboard().Push(0x1C0D);
  machine.keyboard().Push(0x3920);
  EXPECT_TRUE(machine.KeyWaiting());
  EXPECT_TRUE(machine.KeyWaiting());
  EXPECT_EQ(machine.keyboard().Count(), 2u);
  EXPECT_EQ(machine.ReadKey(), 0x1C0D);
  EXPECT_EQ(machine.ReadKey(), 0x3920);
  EXPECT_FALSE(machine.KeyWaiting());
}

// Presses a key at the retrace start of one displayed frame.
class KeyAtFrame : public pc_test::EventLog {
 public:
  KeyAtFrame(pc::Machine& machine, uint64_t frame) : EventLog(machine), machine_(machine), frame_(frame) {}
  void OnRetraceStart(uint64_t frameNumber) override {
    EventLog::OnRetraceStart(frameNumber);
    if (frameNumber == frame_) {
      // Runs inside the ReadKey call that is waiting, which finds the key once this callback
      // returns.
      machine_.keyboard().Push(0x3920);
    }
  }

 private:
  pc::Machine& machine_;
  uint64_t frame_;
};

TEST(KeyboardServices, ReadKeyOnAnEmptyQueueIdlesFrameByFrameUntilAKeyComes) {
  pc::Machine machine;
  KeyAtFrame observer(machine, 4);
  EXPECT_EQ(machine.ReadKey(), 0x3920);
  EXPECT_EQ(machine.RetraceStarts(), 4u);
  // Retrace start 4 belongs to the fourth frame, so three whole frames have passed before it.
  EXPECT_EQ(machine.Now(), 3 * pc::DotsPerFrame + pc::RetraceStartInFrame);
  // Idle all the way, in stretches that end at each event.
  pc::Dots covered = 0;
  for (const Event& idle : observer.Of(Event::Idle)) {
    // Each stretch must start where the previous one ended, beginning at 0, so no time goes by
    // unreported.
    EXPECT_EQ(idle.time, covered);
    covered = idle.value;
  }
  EXPECT_EQ(covered, machine.Now());
}

TEST(KeyboardServices, ReadKeyWithNothingToBringAKeyStops) {
  pc::Machine machine;
  // With no observer and no queued key the wait could never end, so it throws.
  EXPECT_THROW(machine.ReadKey(), pc::Stop);
}

}  // namespace
