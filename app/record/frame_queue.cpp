/*
 * Passes copies of frames from a pushing thread to workers under one mutex and one condition
 * variable. Buffers go from queue to worker to spare list and back, so few are allocated. The
 * first error is kept and not cleared: the workers leave, and later calls of Push or Drain throw
 * it again.
 */
#include "app/record/frame_queue.h"

#include <pthread.h>

#include <algorithm>
#include <csignal>

namespace app {

FrameQueue::FrameQueue(size_t limit, int workers, const std::function<Worker()>& makeWorker)
    : limit_(limit) {
  // (A SIGPIPE is the writing thread's own: it comes with the write.)
  sigset_t interrupts;
  sigemptyset(&interrupts);
  sigaddset(&interrupts, SIGINT);
  sigaddset(&interrupts, SIGTERM);
  sigaddset(&interrupts, SIGHUP);
  sigset_t previous;
  // New threads inherit their creator's mask, so the signals are blocked before the workers start
  // and the caller's mask is put back afterwards.
  pthread_sigmask(SIG_BLOCK, &interrupts, &previous);
  for (int worker = 0; worker < std::max(workers, 1); ++worker) {
    workers_.emplace_back([this, work = makeWorker()] { Work(work); });
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

FrameQueue::~FrameQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void FrameQueue::RethrowError() {
  if (error_) std::rethrow_exception(error_);
}

void FrameQueue::Push(const pc::Frame& frame) {
  std::unique_ptr<pc::Frame> copy;
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return error_ || queue_.size() < limit_; });
    RethrowError();
    if (!spare_.empty()) {
      copy = std::move(spare_.back());
      spare_.pop_back();
    }
  }
  // The copy is made with the mutex free, so that workers can go on; the limit still holds as long
  // as one thread pushes.
  if (!copy) copy = std::make_unique<pc::Frame>();
  *copy = frame;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(copy));
    ++pushed_;
  }
  // Pushers, Drain and workers wait on the same variable, so waking just one could pick a thread
  // that cannot proceed.
  changed_.notify_all();
}

void FrameQueue::Drain() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return error_ || handled_ == pushed_; });
  RethrowError();
}

void FrameQueue::Work(const Worker& worker) {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || error_ || !queue_.empty(); });
    if (stopping_ || error_) return;
    std::unique_ptr<pc::Frame> frame = std::move(queue_.front());
    queue_.pop_front();
    changed_.notify_all();  // room in the queue
    lock.unlock();
    std::exception_ptr error;
    try {
      worker(*frame);
    } catch (...) {
      error = std::current_exception();
    }
    lock.lock();
    // Counted after the work, so that Drain cannot return while a frame is still being coded.
    ++handled_;
    if (error && !error_) error_ = error;
    spare_.push_back(std::move(frame));
    changed_.notify_all();
    if (error_) return;
  }
}

}  // namespace app
