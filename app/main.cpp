// bbsad: the show on the software PC, in a window or headless.
#include <cstdio>
#include <exception>

#include "app/fatal_error.h"
#include "app/headless.h"
#include "app/interrupt.h"
#include "app/options.h"
#include "app/window.h"

int main(int argc, char** argv) {
  const app::CommandLine commandLine = app::ParseCommandLine(argc, argv);
  if (!commandLine.options) {
    std::fputs(commandLine.standardOutput.c_str(), stdout);
    if (!commandLine.errorLine.empty()) std::fprintf(stderr, "%s\n", commandLine.errorLine.c_str());
    return commandLine.exitStatus;
  }
  app::InstallInterruptHandlers();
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
