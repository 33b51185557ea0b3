/*
 * Yields to the browser between frames, counting the interval from the yield's return.
 */
#include "web/breather.h"

#include "web/browser.h"

namespace web {

void Breather::Consume(const pc::Frame& /*frame*/) {
  const Clock::time_point now = Now();
  if (now - last_ < Interval) return;
  Breathe();
  last_ = Now();
}

}  // namespace web
