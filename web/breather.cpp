#include "web/breather.h"

#include "web/browser.h"

namespace web {

void Breather::Consume(const pc::Frame& /*frame*/) {
  const Clock::time_point now = Clock::now();
  if (now - last_ < Interval) return;
  Breathe();
  last_ = Clock::now();
}

}  // namespace web
