#include "app/record/png_directory_recorder.h"

#include <pthread.h>

#include <algorithm>
#include <csignal>
#include <cstdio>

#include "app/frames/png_writer.h"
#include "app/frames/recorded_picture.h"
#include "app/messages/fatal_error.h"

namespace app {

std::string RecordedFrameName(uint64_t frameNumber) {
  char name[40];
  std::snprintf(name, sizeof name, "frame-%06llu.png",
                static_cast<unsigned long long>(frameNumber));
  return name;
}

int PngDirectoryRecorder::DefaultWorkers() {
  return std::clamp(int(std::thread::hardware_concurrency()) - 1, 1, 4);
}

PngDirectoryRecorder::PngDirectoryRecorder(const std::filesystem::path& directory,
                                           std::optional<int> scale, int workers)
    : directory_(directory, "directory"), scale_(scale), queueLimit_(2 * size_t(workers)) {
  // SIGINT and SIGTERM stay with the main thread, which acts on them.
  sigset_t interrupts;
  sigemptyset(&interrupts);
  sigaddset(&interrupts, SIGINT);
  sigaddset(&interrupts, SIGTERM);
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &interrupts, &previous);
  for (int worker = 0; worker < std::max(workers, 1); ++worker) {
    workers_.emplace_back([this] { Work(); });
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

PngDirectoryRecorder::~PngDirectoryRecorder() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void PngDirectoryRecorder::RethrowError() {
  if (error_) std::rethrow_exception(error_);
}

void PngDirectoryRecorder::Consume(const pc::Frame& frame) {
  std::unique_ptr<pc::Frame> copy;
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return error_ || queue_.size() < queueLimit_; });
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
    ++handedIn_;
  }
  changed_.notify_all();
}

void PngDirectoryRecorder::Commit() {
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return error_ || recorded_ == handedIn_; });
    RethrowError();
  }
  directory_.Commit();
}

void PngDirectoryRecorder::Work() {
  RecordedPicture picture(RecordFormat::PngDirectory, scale_);
  std::vector<uint8_t> png;
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || error_ || !queue_.empty(); });
    if (stopping_ || error_) return;
    std::unique_ptr<pc::Frame> frame = std::move(queue_.front());
    queue_.pop_front();
    changed_.notify_all();  // room in the queue
    const bool goOn = Record(*frame, picture, png, lock);
    spare_.push_back(std::move(frame));
    changed_.notify_all();
    if (!goOn) return;
  }
}

bool PngDirectoryRecorder::Record(const pc::Frame& frame, RecordedPicture& picture,
                                  std::vector<uint8_t>& png, std::unique_lock<std::mutex>& lock) {
  lock.unlock();
  std::exception_ptr error;
  try {
    EncodePalettePng(picture.Compose(frame, frame.number), frame.dac, png);
  } catch (...) {
    error = std::current_exception();
  }
  if (!error) {
    try {
      WriteFileBytes(directory_.temporary() / RecordedFrameName(frame.number), png);
    } catch (const FatalError& failure) {
      // Name the directory the user gave, not the temporary one beside it.
      std::string reason = failure.what();
      reason = reason.substr(reason.rfind(": ") + 2);
      error = std::make_exception_ptr(
          FatalError("cannot write directory " + directory_.target().string() + ": " + reason));
    }
  }
  lock.lock();
  ++recorded_;
  if (error && !error_) error_ = error;
  return !error_ && !stopping_;
}

}  // namespace app
