#include "web/page_run.h"

#include <cstdio>

#include "front/show_observer.h"
#include "program/show/show.h"
#include "web/program_reload.h"

namespace web {

ProgramEnd RunProgram(pc::Machine& machine, const PageOptions& options,
                std::span<front::FrameSink* const> sinks, front::RealTime* realTime) {
  // What the program writes through DOS goes to standard output, which the
  // page drops.
  front::ShowObserver observer(machine.keyboard(),
                             front::RunPlan{options.keyFrames, options.frameLimit.value_or(0)},
                             sinks, realTime, stdout);
  machine.SetObserver(&observer);
  observer.QueueStartKeys();
  ReloadProgramState();
  const int exitCode = machine.Run(&RunShow);
  machine.SetObserver(nullptr);
  return ProgramEnd{exitCode >= 0, observer.lastFrame()};
}

}  // namespace web
