#include "app/window/display_wait.h"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <thread>

namespace app {
namespace {

// Below this, SDL's wait is not used: a plain sleep is on time...
constexpr auto ShortestSdlWait = std::chrono::milliseconds(4);
// ...and SDL's wait ends this long before the time, to sleep the rest.
constexpr auto SdlWaitMargin = std::chrono::milliseconds(3);

bool SdlEventsQueued() {
  return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

}  // namespace

DisplayWait::DisplayWait(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    display_ = info.info.x11.display;
  }
}

bool DisplayWait::Until(Clock::time_point until) {
  if (display_ == nullptr) return ThroughSdl(until);
  if (SdlEventsQueued()) return true;
  // What is still to be sent goes first; events read along with a reply
  // (a present waits for one) are in Xlib's queue, not on the connection.
  XFlush(display_);
  if (XEventsQueued(display_, QueuedAlready) > 0) return true;
  const auto now = Clock::now();
  if (now >= until) return false;
  const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(until - now).count();
  const timespec timeout{time_t(left / 1'000'000'000), long(left % 1'000'000'000)};
  pollfd connection{ConnectionNumber(display_), POLLIN, 0};
  // A signal (-1, EINTR) returns too, for the caller to see it.
  return ppoll(&connection, 1, &timeout, nullptr) != 0;
}

bool DisplayWait::ThroughSdl(Clock::time_point until) {
  const auto now = Clock::now();
  if (now >= until) return false;
  if (until - now < ShortestSdlWait) {
    std::this_thread::sleep_until(until);
    return false;
  }
  const auto milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(until - now - SdlWaitMargin);
  if (SDL_WaitEventTimeout(nullptr, int(milliseconds.count())) == 1) return true;
  std::this_thread::sleep_until(until);
  return false;
}

}  // namespace app
