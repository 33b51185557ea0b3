// The frames of a recording on their way to the threads that code them, so
// that the show goes on meanwhile: each frame is copied into a short queue
// that the workers take from in order. When they fall behind, the queue
// fills and Push waits: no frame is ever dropped. The first error a worker
// meets comes out of the next Push or of Drain, and the workers stop.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "pc/frame.h"

namespace app {

class FrameQueue {
 public:
  // What one worker does with a frame, on its own thread; it may throw.
  using Worker = std::function<void(const pc::Frame&)>;

  // `workers` threads (at least one), each with a Worker of its own from
  // `makeWorker`, and room for `limit` frames waiting. SIGINT, SIGTERM and
  // SIGHUP stay with the calling thread, whose waits they end.
  FrameQueue(size_t limit, int workers, const std::function<Worker()>& makeWorker);
  // Stops the workers; frames still queued are dropped.
  ~FrameQueue();
  FrameQueue(const FrameQueue&) = delete;
  FrameQueue& operator=(const FrameQueue&) = delete;

  // Queues a copy of `frame`, waiting for room.
  void Push(const pc::Frame& frame);
  // Waits until every frame pushed has been handled.
  void Drain();

 private:
  void Work(const Worker& worker);
  void RethrowError();

  size_t limit_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::unique_ptr<pc::Frame>> queue_;
  std::vector<std::unique_ptr<pc::Frame>> spare_;  // copies to reuse
  uint64_t pushed_ = 0;
  uint64_t handled_ = 0;  // recorded, or failed
  bool stopping_ = false;
  std::exception_ptr error_;
  std::vector<std::thread> workers_;
};

}  // namespace app
