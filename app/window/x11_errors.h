// Errors of the X connection under the window. Xlib's own handlers end the
// process at once, leaving temporaries and skipping the end screen; these
// turn a destroyed window into a close, and a lost connection into an error
// that unwinds the run.
#pragma once

namespace app {

// Installs the handlers; harmless where the window is not on X.
void InstallX11ErrorHandlers();

// An X request failed because the window or its drawable is gone.
bool X11WindowGone();

// The connection to the X server was lost; nothing more may be asked of it.
bool X11ConnectionLost();

}  // namespace app
