#include "host/end_request.h"

#include <atomic>

namespace host {
namespace {

static_assert(std::atomic<int>::is_always_lock_free, "a signal handler writes it");

// Written by a signal handler, read by every thread that waits.
std::atomic<int> endAskedBy{0};

}  // namespace

void AskToEnd(int signalNumber) {
  int none = 0;
  endAskedBy.compare_exchange_strong(none, signalNumber);
}

int EndAskedBy() { return endAskedBy.load(); }

}  // namespace host
