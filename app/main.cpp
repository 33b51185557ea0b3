// bbsad: the show on the software PC, in a window or headless.
#include <cstdio>
#include <exception>

#include "app/cli/options.h"
#include "app/messages/fatal_error.h"
#include "app/run/headless.h"
#include "app/run/interrupt.h"
#include "app/window/window_front_end.h"

int main(int argc, char** argv) {
  const app::CommandLine commandLine = app::ParseCommandLine(argc, argv);
  if (!commandLine.options) {
    std::fputs(commandLine.standardOutput.c_str(), stdout);
    if (!commandLine.errorLine.empty()) std::fprintf(stderr, "%s\n", commandLine.errorLine.c_str());
    return commandLine.exitStatus;
  }
  app::InstallSignalHandlers();
  try {
    const app::Options& options = *commandLine.options;
    return options.headless ? app::RunHeadless(options, stdout) : app::RunWindow(options, stdout);
  } catch (const app::FatalError& error) {
    std::fflush(stdout);
    std::fprintf(stderr, "bbsad: %s\n", error.what());
    return app::FailureExitStatus;
  } catch (const std::exception& error) {
    std::fflush(stdout);
    std::fprintf(stderr, "bbsad: %s\n", error.what());
    return app::FailureExitStatus;
  }
}
