/*
 * Checks a bounded queue that hands pushed frames to worker threads, each running its own handler
 * from a factory. The tests cover handlers slower than the pushes, a handler that throws, and
 * destruction with work pending. What the handlers recorded is read only after Drain or the
 * queue's destruction.
 */
#include "app/record/frame_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <numeric>
#include <stdexcept>
#include <thread>
#include <vector>

namespace app {
namespace {

// What the workers saw, in the order they took it.
struct Seen {
  std::mutex mutex;
  std::vector<uint64_t> numbers;
  std::vector<int> workerOf;
};

TEST(FrameQueue, EveryFrameReachesAWorkerWhenTheyFallBehind) {
  struct Case {
    int workers;
    size_t limit;
  };
  for (const Case c : {Case{1, 1}, Case{1, 32}, Case{3, 2}, Case{4, 8}}) {
    SCOPED_TRACE(testing::Message() << c.workers << " workers, room for " << c.limit);
    Seen seen;
    int made = 0;
    // The factory must have run for each worker by the time the constructor returns: made is
    // checked right after it and has no lock.
    FrameQueue queue(c.limit, c.workers, [&] {
      const int worker = made++;
      return [&seen, worker](const pc::Frame& frame) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));  // slower than the pushes
        std::lock_guard lock(seen.mutex);
        seen.numbers.push_back(frame.number);
        seen.workerOf.push_back(worker);
      };
    });
    EXPECT_EQ(made, c.workers);
    auto frame = std::make_unique<pc::Frame>();
    // More than the largest room, 32, so in no case can the queue simply hold them all.
    constexpr uint64_t Frames = 60;
    for (uint64_t number = 1; number <= Frames; ++number) {
      // One frame is overwritten for each push, so the queue must hold its own copy once Push
      // returns.
      frame->number = number;
      queue.Push(*frame);
    }
    queue.Drain();
    std::vector<uint64_t> expected(Frames);
    std::iota(expected.begin(), expected.end(), 1);
    std::vector<uint64_t> numbers = seen.numbers;
    if (c.workers == 1) {
      EXPECT_EQ(numbers, expected) << "one worker takes them in order";
    }
    // Several workers may record out of order; sorted, a lost or repeated number still shows.
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, expected) << "none dropped, none twice";
  }
}

TEST(FrameQueue, AWorkersErrorComesOutOfDrainOrTheNextPush) {
  for (const bool byDrain : {true, false}) {
    SCOPED_TRACE(byDrain ? "drain" : "push");
    FrameQueue queue(4, 2, [] {
      return [](const pc::Frame& frame) {
        if (frame.number == 3) throw std::runtime_error("disk full at 3");
      };
    });
    auto frame = std::make_unique<pc::Frame>();
    // Frame 3 comes last, so no push outside the try follows the failure.
    for (uint64_t number = 1; number <= 3; ++number) {
      frame->number = number;
      queue.Push(*frame);
    }
    try {
      if (byDrain) {
        queue.Drain();
      } else {
        // The error stops the workers: pushing on soon meets it.
        for (uint64_t number = 4; number < 10000; ++number) {
          frame->number = number;
          queue.Push(*frame);
        }
      }
      ADD_FAILURE() << "no error came out";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "disk full at 3");
    }
    EXPECT_THROW(queue.Drain(), std::runtime_error) << "and it stays";
  }
}

TEST(FrameQueue, GoingAwayWithFramesQueuedDropsThemAndStopsTheWorkers) {
  std::atomic<int> handled = 0;
  {
    // All eight frames fit, and handling them would take 160 ms, so a destructor that finished the
    // queue would bring handled to 8.
    FrameQueue queue(8, 1, [&] {
      return [&](const pc::Frame&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ++handled;
      };
    });
    auto frame = std::make_unique<pc::Frame>();
    for (int i = 0; i < 8; ++i) queue.Push(*frame);
  }
  EXPECT_LT(handled.load(), 8);
}

}  // namespace
}  // namespace app
