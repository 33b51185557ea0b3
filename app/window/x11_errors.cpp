#include "app/window/x11_errors.h"

#include <X11/Xlib.h>

#include <csignal>


namespace app {
namespace {

// Set from inside Xlib's calls, read by the window's event loop.
volatile std::sig_atomic_t windowGone = 0;
volatile std::sig_atomic_t connectionLost = 0;

int OnError(Display*, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable) windowGone = 1;
  return 0;
}

// Xlib ends the process if this returns, so it leaves by an exception that
// unwinds the run to the front end, which finishes the outputs.
int OnIoError(Display*) {
  connectionLost = 1;
  throw DisplayLost();
}

}  // namespace

void InstallX11ErrorHandlers() {
  XSetErrorHandler(OnError);
  XSetIOErrorHandler(OnIoError);
}

bool X11WindowGone() { return windowGone != 0; }

bool X11ConnectionLost() { return connectionLost != 0; }

}  // namespace app
