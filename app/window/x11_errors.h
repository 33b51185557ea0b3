// Errors of the X connection under the window. Xlib's own handlers end the
// process at once, leaving temporaries and skipping the end screen; these
// turn a destroyed window into a close, and a lost connection into a
// DisplayLost that unwinds the run, which then keeps its outputs.
#pragma once

#include "app/messages/fatal_error.h"

namespace app {

// The connection to the display was lost (the X server went, or killed us).
struct DisplayLost : FatalError {
  DisplayLost() : FatalError("the connection to the display was lost") {}
};

// Installs the handlers; harmless where the window is not on X.
void InstallX11ErrorHandlers();

// An X request failed because the window or its drawable is gone.
bool X11WindowGone();

// The connection to the X server was lost; nothing more may be asked of it.
bool X11ConnectionLost();

}  // namespace app
