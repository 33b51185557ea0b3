// What the page is asked to do, from the part of its address after '#':
// items joined by '&', for example
//   bbsad.html                                   the show in real time
//   bbsad.html#sync-to-display                   one adapter frame per display refresh
//   bbsad.html#headless&frames=N&key-at=K&trace  the virtual clock, the trace on the page
// Items it does not know are left alone, except in test mode (headless).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace web {

struct PageOptions {
  // The virtual clock, as fast as the browser runs it (bbsad --headless).
  bool headless = false;
  // Displayed frames at whose retrace one space bar keystroke is queued
  // (0: before the program starts), ascending.
  std::vector<uint64_t> keyFrames;
  std::optional<uint64_t> frameLimit;
  // Headless only: the trace CSV into <pre id="trace"> when the run is done.
  bool trace = false;
  // Real time only: one adapter frame per refresh of the display.
  bool syncToDisplay = false;
  // Real time only: every present noted with its time (bench/).
  bool presentLog = false;
  // Headless only: after the end the show runs again, as a key after the
  // end replays it in real time; the trace is the second run's.
  bool replay = false;
  // Headless only: every displayed frame, the end screen's included, handed
  // to the page that holds this one (the workshop codes them as a GIF).
  bool framesOut = false;
};

// Either options to run with, or the one line that says what is wrong.
struct PageRequest {
  std::optional<PageOptions> options;
  std::string errorLine;
};

// `fragment`: the address's fragment, with or without its leading '#'.
PageRequest ParsePageFragment(std::string_view fragment);

}  // namespace web
