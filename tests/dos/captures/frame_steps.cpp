/*
 * Classifies each frame by how it relates to the one before: moved sideways by a pixel, repeated,
 * or neither, comparing pixels where the two overlap. Add takes the check through its phases, from
 * the start-up frames to the show, the first recoloured step and the white frame, and keeps one
 * tally. Frames must come in capture order, since each is kept as the reference for the next.
 */
#include "tests/dos/captures/frame_steps.h"

#include <cstddef>
#include <unordered_map>

namespace dos_test {

namespace {

// Whether `next` is `previous` with its content moved so that next(x, y)
// shows previous(x + dx, y + dy), wherever both exist: with the same
// colours, or (recoloured) with each colour of `previous` turned into one
// colour of `next`.
bool MovedBy(const RgbFrame& previous, const RgbFrame& next, int dx, int dy, bool recoloured) {
  // Old colour to its one new colour: two old colours may share a new one, but one old colour
  // turning into two rules the move out.
  std::unordered_map<uint32_t, uint32_t> recolouring;
  for (int y = 0; y < next.height; ++y) {
    int py = y + dy;
    if (py < 0 || py >= previous.height) {
      continue;
    }
    for (int x = 0; x < next.width; ++x) {
      int px = x + dx;
      if (px < 0 || px >= previous.width) {
        continue;
      }
      uint32_t before = previous.Colour(px, py);
      uint32_t after = next.Colour(x, y);
      if (!recoloured) {
        if (before != after) {
          return false;
        }
        continue;
      }
      auto [entry, added] = recolouring.emplace(before, after);
      if (!added && entry->second != after) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

uint32_t RgbFrame::Colour(int x, int y) const {
  const unsigned char* p = &rgb[3 * (static_cast<std::size_t>(width) * y + x)];
  return static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
}

bool RgbFrame::OneColour() const {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (Colour(x, y) != Colour(0, 0)) {
        return false;
      }
    }
  }
  return true;
}

FrameSteps::Step FrameSteps::StepBetween(const RgbFrame& previous, const RgbFrame& next,
                                         bool recoloured) {
  // The moves are tried before standing still, so a frame of one colour followed by the same frame
  // is a step Right, not a repeat.
  for (int dx : {1, -1}) {
    for (int dy : {0, 1, -1}) {
      if (MovedBy(previous, next, dx, dy, recoloured)) {
        return dx == 1 ? Step::Right : Step::Left;
      }
    }
  }
  return MovedBy(previous, next, 0, 0, recoloured) ? Step::Repeated : Step::Other;
}

void FrameSteps::CountMove(Step step) {
  ++tally_.steps;
  // The turning step itself leaves the count at 0: after a rise to x 12, the step to 11 gives 0
  // and the step to 10 gives 1.
  if (lastDirection_ != Step::Other && step != lastDirection_) {
    ++tally_.turns;
    stepsSinceTurn_ = 0;
  } else {
    ++stepsSinceTurn_;
  }
  lastDirection_ = step;
}

void FrameSteps::Fail(Step step) {
  ++(step == Step::Repeated ? tally_.repeated : tally_.other);
  tally_.unmoved.push_back(tally_.frames);
}

void FrameSteps::Add(const RgbFrame& frame) {
  ++tally_.frames;
  if (tally_.frames == 1 || phase_ == Phase::Done) {
    ++tally_.skipped;
  } else if (phase_ == Phase::Start) {
    // Only moves with unchanged colours count here, as a step of the fade from black could
    // otherwise pass for a recoloured move and start the check during the fade.
    Step step = StepBetween(previous_, frame, false);
    if (step != Step::Right && step != Step::Left) {
      tally_.skipped += movesInARow_ + 1;
      movesInARow_ = 0;
    } else if (++movesInARow_ == 1) {
      firstMove_ = step;
    } else {
      CountMove(firstMove_);
      CountMove(step);
      phase_ = Phase::Show;
    }
  } else if (phase_ == Phase::Show) {
    Step step = StepBetween(previous_, frame, false);
    if (step == Step::Right || step == Step::Left) {
      CountMove(step);
    } else if (Step recoloured = StepBetween(previous_, frame, true);
               recoloured == Step::Right || recoloured == Step::Left) {
      CountMove(recoloured);
      tally_.leave = true;
      tally_.leaveAfter = stepsSinceTurn_;
      phase_ = Phase::FadingToWhite;
    } else {
      Fail(step);
    }
  } else {
    // The white palette: every pixel one colour, the window moved or not.
    if (!frame.OneColour()) {
      Fail(Step::Other);
    }
    phase_ = Phase::Done;
  }
  // A failed frame becomes the reference as well, so a single jump fails one frame only.
  previous_ = frame;
}

}  // namespace dos_test
