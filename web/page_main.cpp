// bbsad.html: the show on the software PC, in the page's canvas in real
// time, or headless on the virtual clock with its trace (test mode).
#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "front/held_screen.h"
#include "pc/frame.h"
#include "pc/machine.h"
#include "web/breather.h"
#include "web/browser.h"
#include "web/frames_out.h"
#include "web/page_board.h"
#include "web/page_front_end.h"
#include "web/page_options.h"
#include "web/page_run.h"
#include "web/page_trace.h"

namespace web {
namespace {

void RunHeadless(const PageOptions& options) {
  std::optional<PageTrace> trace;
  // With replay the first run's trace goes and the second's is shown.
  for (int run = options.replay ? 2 : 1; run > 0; --run) {
    pc::Machine machine;
    trace.reset();
    Breather breather;
    std::vector<front::FrameSink*> sinks{&breather};
    if (options.trace) sinks.push_back(&trace.emplace());
    std::optional<FramesOut> framesOut;
    if (options.framesOut && run == 1) sinks.push_back(&framesOut.emplace());
    const ProgramEnd end = RunProgram(machine, options, sinks, nullptr);
    if (end.ended && (trace || framesOut)) {
      // The end screen is seen at the next refresh, and on until frames=N,
      // as bbsad --trace and --record have it.
      auto screen = std::make_unique<pc::Frame>();
      machine.ComposeNow(*screen);
      const uint64_t first = end.lastFrame + 1;
      const uint64_t last = std::max(first, options.frameLimit.value_or(0));
      if (trace) front::ShowHeldScreen(*screen, first, last, *trace);
      if (framesOut) front::ShowHeldScreen(*screen, first, last, *framesOut);
    }
    if (framesOut) HandOutFramesDone();
  }
  ShowRunDone(trace ? std::string_view(trace->text()) : std::string_view());
}

// The show once the page is seen, and again after its end at a key or a
// click, or whenever the controls' replay asks.
void RunInRealTime(const PageOptions& options) {
  AwaitStart();
  if (options.presentLog) LogPresents();
  for (;;) {
    pc::Machine machine;
    PageFrontEnd page(machine.keyboard(), options.syncToDisplay);
    front::FrameSink* const sinks[] = {&page};
    const ProgramEnd end = RunProgram(machine, options, sinks, &page);
    if (page.replayRequested()) continue;
    if (!end.ended) {
      page.HoldNewest();  // frames=N stopped it
      return;
    }
    auto screen = std::make_unique<pc::Frame>();
    machine.ComposeNow(*screen);
    ShowEnded(true);
    page.HoldEndScreen(*screen);
    ShowEnded(false);
  }
}

}  // namespace
}  // namespace web

int main() {
  try {
    const web::PageRequest request = web::ParsePageFragment(web::PageFragment());
    if (!request.options) {
      web::ShowMessage(request.errorLine);
      return 2;
    }
    if (std::optional<std::string> problem = web::LoadPageBoard(web::PageBoard())) {
      web::ShowMessage(*problem);
      return 1;
    }
    if (request.options->headless) {
      web::RunHeadless(*request.options);
    } else {
      web::RunInRealTime(*request.options);
    }
  } catch (const std::exception& error) {
    web::ShowMessage(std::string("bbsad: ") + error.what());
    return 1;
  }
  return 0;
}
