// Checks captured frames of the show, one after the other, for a window that
// moved by exactly one pixel every refresh (tests/dos/captures/frame_steps_main.cpp
// tells the rules).
#pragma once

#include <cstdint>
#include <vector>

namespace dos_test {

// One frame: width x height pixels of 8-bit red, green, blue.
struct RgbFrame {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;

  uint32_t Colour(int x, int y) const;
  bool OneColour() const;
};

struct StepTally {
  int frames = 0;
  int skipped = 0;  // before the show's first two moves in a row, and after the leave
  int steps = 0;
  int repeated = 0;
  int other = 0;
  int turns = 0;        // changes of the sideways direction
  bool leave = false;   // the fade to white was seen
  int leaveAfter = 0;   // steps after the last turn (or the check's start) to the leave's first
  std::vector<int> unmoved;  // numbers (from 1) of the frames that failed
};

class FrameSteps {
 public:
  void Add(const RgbFrame& frame);
  const StepTally& tally() const { return tally_; }
  // Every checked frame moved one pixel, and there was at least one step.
  bool Passed() const { return tally_.steps > 0 && tally_.repeated == 0 && tally_.other == 0; }

 private:
  enum class Step { Right, Left, Repeated, Other };
  enum class Phase { Start, Show, FadingToWhite, Done };

  static Step StepBetween(const RgbFrame& previous, const RgbFrame& next, bool recoloured);
  void CountMove(Step step);
  void Fail(Step step);

  StepTally tally_;
  Phase phase_ = Phase::Start;
  int movesInARow_ = 0;  // while starting
  Step firstMove_ = Step::Other;
  Step lastDirection_ = Step::Other;
  int stepsSinceTurn_ = 0;
  RgbFrame previous_;
};

}  // namespace dos_test
