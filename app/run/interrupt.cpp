#include "app/run/interrupt.h"

#include <csignal>

namespace app {
namespace {

// Written only by the signal handler: the one mutable global a handler needs.
volatile std::sig_atomic_t receivedSignal = 0;

extern "C" void RecordSignal(int signalNumber) { receivedSignal = signalNumber; }

}  // namespace

void InstallInterruptHandlers() {
  struct sigaction action {};
  action.sa_handler = RecordSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int PendingInterrupt() { return receivedSignal; }

int InterruptedExitStatus(int signalNumber) { return 128 + signalNumber; }

}  // namespace app
