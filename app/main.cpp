// bbsad: the show on the software PC, in a window or headless.
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "app/board/board_loading.h"
#include "app/cli/options.h"
#include "app/messages/fatal_error.h"
#include "app/run/headless.h"
#include "app/run/interrupt.h"
#include "app/run/outputs.h"
#include "app/window/window_front_end.h"

int main(int argc, char** argv) {
  const app::CommandLine commandLine = app::ParseCommandLine(argc, argv);
  if (!commandLine.options) {
    std::fputs(commandLine.standardOutput.c_str(), stdout);
    if (!commandLine.errorLine.empty()) std::fprintf(stderr, "%s\n", commandLine.errorLine.c_str());
    return commandLine.exitStatus;
  }
  // An output that is an input or another output: refused before anything
  // is read or written.
  try {
    app::RefuseSharedOutputs(*commandLine.options);
  } catch (const app::FatalError& error) {
    std::fprintf(stderr, "bbsad: %s\n", error.what());
    return app::FailureExitStatus;
  }
  // A refused content file ends the run before any window opens.
  if (std::optional<std::string> problem = app::LoadBoard(commandLine.options->board)) {
    std::fprintf(stderr, "%s\n", problem->c_str());
    return app::FailureExitStatus;
  }
  app::InstallSignalHandlers();
  try {
    const app::Options& options = *commandLine.options;
    return options.headless ? app::RunHeadless(options, stdout) : app::RunWindow(options, stdout);
  } catch (const app::FatalError& error) {
    std::fflush(stdout);
    // A signal that ended a wait before the show began (a FIFO's reader).
    if (const int signalNumber = app::PendingInterrupt(); signalNumber != 0) {
      std::fprintf(stderr, "bbsad: interrupted by %s; %s\n", app::SignalName(signalNumber).c_str(),
                   error.what());
      return app::InterruptedExitStatus(signalNumber);
    }
    std::fprintf(stderr, "bbsad: %s\n", error.what());
    return app::FailureExitStatus;
  } catch (const std::exception& error) {
    std::fflush(stdout);
    std::fprintf(stderr, "bbsad: %s\n", error.what());
    return app::FailureExitStatus;
  }
}
