#include "app/record/background_recording.h"

#include <pthread.h>

#include <csignal>

namespace app {

BackgroundRecording::BackgroundRecording(std::unique_ptr<Recording> recording)
    : recording_(std::move(recording)) {
  // SIGINT, SIGTERM and SIGHUP go to the main thread, whose waits they end.
  // (A SIGPIPE is the writing thread's own: it comes with the write.)
  sigset_t interrupts;
  sigemptyset(&interrupts);
  sigaddset(&interrupts, SIGINT);
  sigaddset(&interrupts, SIGTERM);
  sigaddset(&interrupts, SIGHUP);
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &interrupts, &previous);
  worker_ = std::thread([this] { Work(); });
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

BackgroundRecording::~BackgroundRecording() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  worker_.join();
}

void BackgroundRecording::RethrowError() {
  if (error_) std::rethrow_exception(error_);
}

void BackgroundRecording::Consume(const pc::Frame& frame) {
  std::unique_ptr<pc::Frame> copy;
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return error_ || queue_.size() < QueuedFrames; });
    RethrowError();
    if (!spare_.empty()) {
      copy = std::move(spare_.back());
      spare_.pop_back();
    }
  }
  if (!copy) copy = std::make_unique<pc::Frame>();
  *copy = frame;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(copy));
  }
  changed_.notify_all();
}

void BackgroundRecording::Commit() {
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return error_ || (queue_.empty() && !busy_); });
    RethrowError();
  }
  recording_->Commit();
}

void BackgroundRecording::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_ || error_) return;
    std::unique_ptr<pc::Frame> frame = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    lock.unlock();
    std::exception_ptr error;
    try {
      recording_->Consume(*frame);
    } catch (...) {
      error = std::current_exception();
    }
    lock.lock();
    busy_ = false;
    error_ = error;
    spare_.push_back(std::move(frame));
    changed_.notify_all();
    if (error_) return;
  }
}

}  // namespace app
