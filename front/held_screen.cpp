/*
 * Repeats one finished screen as a run of refreshes, changing only the number and time in a single
 * copy.
 */
#include "front/held_screen.h"

#include <memory>

#include "pc/timing.h"

namespace front {

void ShowHeldScreen(const pc::Frame& screen, uint64_t first, uint64_t last, FrameSink& sink,
                    bool (*stopped)()) {
  auto refresh = std::make_unique<pc::Frame>(screen);
  const pc::Dots shown = screen.time;
  for (uint64_t number = first; number <= last; ++number) {
    if (stopped != nullptr && stopped()) return;
    refresh->number = number;
    // Counted from `first`, so that frame keeps the screen's own time.
    refresh->time = shown + (number - first) * pc::DotsPerFrame;
    sink.Consume(*refresh);
  }
}

}  // namespace front
