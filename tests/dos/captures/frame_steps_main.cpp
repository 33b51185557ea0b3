// frame_steps WIDTH HEIGHT < frames.rgb: reads raw 8-bit RGB frames (as
// ffmpeg writes them with -f rawvideo -pix_fmt rgb24) of the show and checks
// that its window moved by exactly one pixel every refresh:
//
// - the frames before two one-pixel moves in a row are skipped: start-up,
//   and the fade from black, whose colours change at least every other
//   frame (the brightest star colour rises by 63/120 a frame);
// - from there on each frame must show the one before it moved by exactly
//   one pixel sideways and at most one row up or down; a frame equal to the
//   one before is a missed refresh;
// - a frame that shows the one before moved by one pixel with its colours
//   changed, every old colour into one new colour, is the first step of the
//   fade to white (the leave); the next frame must be all one colour, and
//   the check ends there. (The switch-off after it draws colour 255, which
//   the standard VGA palette leaves black.)
//
// Prints
//   frames F, skipped K, steps S, repeated R, other O, turns T, leave L
// (a turn: the sideways direction changes; L is 1 once the fade to white
// was seen), then, with the leave,
//   leave after A steps since the last turn
// (the steps after the turn's own, the leave's first included), then the numbers (from 1) of the frames that
// did not move one pixel. Exits 0 when every checked frame moved one pixel, 1 otherwise
// (also when no step was seen at all), 2 on bad input.
#include <cstdio>
#include <cstdlib>

#include "tests/dos/captures/frame_steps.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: frame_steps WIDTH HEIGHT < frames.rgb\n");
    return 2;
  }
  dos_test::RgbFrame frame;
  frame.width = std::atoi(argv[1]);
  frame.height = std::atoi(argv[2]);
  if (frame.width <= 1 || frame.height <= 1) {
    std::fprintf(stderr, "frame_steps: bad frame size %s x %s\n", argv[1], argv[2]);
    return 2;
  }
  frame.rgb.resize(3 * static_cast<size_t>(frame.width) * frame.height);
  dos_test::FrameSteps steps;
  while (std::fread(frame.rgb.data(), 1, frame.rgb.size(), stdin) == frame.rgb.size()) {
    steps.Add(frame);
  }
  const dos_test::StepTally& t = steps.tally();
  std::printf("frames %d, skipped %d, steps %d, repeated %d, other %d, turns %d, leave %d\n",
              t.frames, t.skipped, t.steps, t.repeated, t.other, t.turns, t.leave ? 1 : 0);
  if (t.leave) {
    std::printf("leave after %d steps since the last turn\n", t.leaveAfter);
  }
  for (int number : t.unmoved) {
    std::printf("frame %d did not move one pixel\n", number);
  }
  return steps.Passed() ? 0 : 1;
}
