#include "front/show_observer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <cstdlib>
#include <memory>
#include <vector>

#include "pc/keyboard.h"

namespace front {
namespace {

// Keeps the numbers it was asked about apart from those it received, so a test can tell a frame
// that was skipped from one that was never offered.
struct FrameNumbers final : FrameSink {
  pc::FrameWanted WantsFrame(uint64_t number, pc::Dots /*time*/) override {
    asked.push_back(number);
    return reads;
  }
  void Consume(const pc::Frame& frame) override { numbers.push_back(frame.number); }
  std::vector<uint64_t> asked;
  std::vector<uint64_t> numbers;
  // Tests change this between deliveries, which works because the observer asks again for each
  // frame.
  pc::FrameWanted reads = pc::FrameWanted::Whole;
};

// WaitUntil records the time and returns at once, so the paced tests take no real time.
struct FakeRealTime final : RealTime {
  void WaitUntil(pc::Dots time) override { waits.push_back(time); }
  bool CloseRequested() const override { return closed; }
  std::vector<pc::Dots> waits;
  bool closed = false;
};

class ShowObserverTest : public testing::Test {
 protected:
  ShowObserverTest() : frame_(std::make_unique<pc::Frame>()) {
    // The stream allocates the buffer itself; pointer and size are only up to date after a flush
    // or a close.
    output_ = open_memstream(&outputBuffer_, &outputSize_);
  }
  ~ShowObserverTest() override {
    // Closing comes first, since the stream may still write to the buffer and move it. The final
    // buffer is then ours to free.
    std::fclose(output_);
    std::free(outputBuffer_);
  }
  // Uses sinks_ as it stands, so a test that wants other sinks must set them before calling this.
  ShowObserver Make(RunPlan plan, RealTime* realTime = nullptr) {
    return ShowObserver(keyboard_, std::move(plan), sinks_, realTime, output_);
  }
  // Frame `number` as the machine delivers it: composed and handed on
  // only when the observer wants it.
  void Deliver(ShowObserver& observer, uint64_t number) {
    frame_->number = number;
    frame_->time = number * pc::DotsPerFrame;
    if (observer.WantsFrame(number, frame_->time) != pc::FrameWanted::No) observer.OnFrame(*frame_);
  }
  std::string Output() {
    // Without the flush the buffer and its size could lag behind what was written.
    std::fflush(output_);
    return std::string(outputBuffer_, outputSize_);
  }

  pc::Keyboard keyboard_;
  FrameNumbers frames_;
  std::vector<FrameSink*> sinks_{&frames_};
  std::unique_ptr<pc::Frame> frame_;
  std::FILE* output_ = nullptr;
  char* outputBuffer_ = nullptr;
  size_t outputSize_ = 0;
};

TEST_F(ShowObserverTest, QueuesSpaceBarKeystrokesAtTheirRetraces) {
  // One key at the start, two at retrace 3 and one at retrace 5, so the count goes 1, 3, 4. The
  // second number is the frame limit, 0 for none.
  ShowObserver observer = Make({{0, 3, 3, 5}, 0});
  observer.QueueStartKeys();
  EXPECT_EQ(keyboard_.Count(), 1u);
  observer.OnRetraceStart(1);
  observer.OnRetraceStart(2);
  EXPECT_EQ(keyboard_.Count(), 1u);
  observer.OnRetraceStart(3);
  EXPECT_EQ(keyboard_.Count(), 3u);
  observer.OnRetraceStart(4);
  observer.OnRetraceStart(5);
  observer.OnRetraceStart(6);
  EXPECT_EQ(keyboard_.Count(), 4u);
  for (int key = 0; key < 4; ++key) EXPECT_EQ(keyboard_.Take(), SpaceBarKeystroke);
}

TEST_F(ShowObserverTest, StopsRightAfterTheLastFrameReachedTheSinks) {
  ShowObserver observer = Make({{}, 3});
  Deliver(observer, 1);
  Deliver(observer, 2);
  // The stop must come after the sinks were served, or frame 3 would be missing from the numbers
  // below.
  EXPECT_THROW(Deliver(observer, 3), pc::Stop);
  EXPECT_EQ(frames_.numbers, (std::vector<uint64_t>{1, 2, 3}));
  EXPECT_EQ(observer.stopReason(), StopReason::FrameLimit);
}

TEST_F(ShowObserverTest, FramesNoSinkReadsAreNotComposedYetCountTowardsTheLimit) {
  FakeRealTime realTime;
  ShowObserver observer = Make({{}, 3}, &realTime);
  frames_.reads = pc::FrameWanted::No;
  Deliver(observer, 1);
  frames_.reads = pc::FrameWanted::Whole;
  Deliver(observer, 2);
  frames_.reads = pc::FrameWanted::No;
  // No sink reads frame 3, so OnFrame is not reached and the stop has to come out of WantsFrame.
  EXPECT_THROW(Deliver(observer, 3), pc::Stop);
  EXPECT_EQ(frames_.asked, (std::vector<uint64_t>{1, 2, 3}));
  EXPECT_EQ(frames_.numbers, std::vector<uint64_t>{2});
  EXPECT_EQ(observer.lastFrame(), 3u);
  EXPECT_EQ(observer.stopReason(), StopReason::FrameLimit);
  // Paced all the same.
  EXPECT_EQ(realTime.waits, (std::vector<pc::Dots>{pc::DotsPerFrame, 2 * pc::DotsPerFrame,
                                                   3 * pc::DotsPerFrame}));
}

TEST_F(ShowObserverTest, TheSinkThatReadsMostSetsHowMuchIsComposed) {
  struct Reads final : FrameSink {
    explicit Reads(pc::FrameWanted reads) : wanted(reads) {}
    pc::FrameWanted WantsFrame(uint64_t, pc::Dots) override { return wanted; }
    void Consume(const pc::Frame&) override {}
    pc::FrameWanted wanted;
  };
  using pc::FrameWanted;
  // The larger wish appears in first place and in second, so neither the first nor the last sink
  // can simply win.
  const struct {
    FrameWanted first, second, composed;
  } cases[] = {
      {FrameWanted::No, FrameWanted::No, FrameWanted::No},
      {FrameWanted::Checksums, FrameWanted::No, FrameWanted::Checksums},
      {FrameWanted::No, FrameWanted::Checksums, FrameWanted::Checksums},
      {FrameWanted::Checksums, FrameWanted::Whole, FrameWanted::Whole},
      {FrameWanted::Whole, FrameWanted::No, FrameWanted::Whole},
  };
  for (const auto& c : cases) {
    Reads first(c.first), second(c.second);
    sinks_ = {&first, &second};
    ShowObserver observer = Make({{}, 0});
    EXPECT_EQ(observer.WantsFrame(1, pc::DotsPerFrame), c.composed);
  }
}

TEST_F(ShowObserverTest, WithoutSinksNoFrameIsComposed) {
  sinks_.clear();
  ShowObserver observer = Make({{}, 0});
  for (uint64_t number = 1; number <= 3; ++number) {
    EXPECT_EQ(observer.WantsFrame(number, number * pc::DotsPerFrame), pc::FrameWanted::No);
  }
  EXPECT_EQ(observer.lastFrame(), 3u);
}

TEST_F(ShowObserverTest, WithoutALimitItNeverStops) {
  ShowObserver observer = Make({{}, 0});
  for (uint64_t number = 1; number <= 1000; ++number) Deliver(observer, number);
  EXPECT_EQ(frames_.numbers.size(), 1000u);
  EXPECT_EQ(observer.stopReason(), StopReason::None);
}

TEST_F(ShowObserverTest, PacesFramesAndIdlesThroughTheRealTimeFrontEnd) {
  FakeRealTime realTime;
  ShowObserver observer = Make({{}, 0}, &realTime);
  // The wait is until the second argument, 2,000, not for a span added to the first.
  observer.OnIdle(100, 2'000);
  Deliver(observer, 1);
  EXPECT_EQ(realTime.waits, (std::vector<pc::Dots>{2'000, pc::DotsPerFrame}));
}

TEST_F(ShowObserverTest, ClosedWindowStopsAtTheNextCallbackOfAnyKind) {
  FakeRealTime realTime;
  const std::function<void(ShowObserver&)> callbacks[] = {
      [](ShowObserver& o) { o.OnRetraceStart(1); },
      [&](ShowObserver& o) { Deliver(o, 1); },
      [](ShowObserver& o) { o.OnIdle(0, 10); },
      [](ShowObserver& o) { o.OnDosOutput('\n'); },
  };
  for (const auto& callback : callbacks) {
    // A new observer for each callback, so that a stop reason left by the one before cannot
    // satisfy the check.
    ShowObserver observer = Make({{}, 0}, &realTime);
    realTime.closed = false;
    // With the window open the same call must pass, which shows that the later throw comes from
    // closing alone.
    callback(observer);
    realTime.closed = true;
    EXPECT_THROW(callback(observer), pc::Stop);
    EXPECT_EQ(observer.stopReason(), StopReason::WindowClosed);
  }
  EXPECT_EQ(frames_.numbers, std::vector<uint64_t>{1});  // the frame after the close was not shown
}

TEST_F(ShowObserverTest, DosOutputGoesThroughUnchangedAndLineFeedsAreCounted) {
  ShowObserver observer = Make({{}, 0});
  // DBh is outside ASCII: it must come out as the same single byte, not converted.
  for (const uint8_t character : {uint8_t('\n'), uint8_t('A'), uint8_t('\n'), uint8_t(0xDB)}) {
    observer.OnDosOutput(character);
  }
  EXPECT_EQ(Output(), "\nA\n\xDB");
  EXPECT_EQ(observer.lineFeedsWritten(), 2u);
}

}  // namespace
}  // namespace front
