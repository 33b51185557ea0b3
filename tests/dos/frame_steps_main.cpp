// frame_steps WIDTH HEIGHT < frames.rgb: reads raw 8-bit RGB frames (as
// ffmpeg writes them with -f rawvideo -pix_fmt rgb24) and checks that each
// frame shows the one before it moved by exactly one pixel sideways and at
// most one row up or down, as the show's window moves every refresh. A frame
// equal to the one before is a missed refresh. Prints
//   frames F, steps S, repeated R, other O, turns T
// (a turn: the sideways direction changes), then the numbers (from 1) of the
// frames that did not move one pixel, and exits 0 when every step moved
// one pixel, 1 otherwise, 2 on bad input.
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Frame {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;

  bool SamePixel(int x, int y, const Frame& other, int ox, int oy) const {
    const unsigned char* p = &rgb[3 * (static_cast<size_t>(width) * y + x)];
    const unsigned char* q = &other.rgb[3 * (static_cast<size_t>(width) * oy + ox)];
    return p[0] == q[0] && p[1] == q[1] && p[2] == q[2];
  }
};

// Whether `next` is `previous` with its content moved so that next(x, y)
// shows previous(x + dx, y + dy), wherever both exist.
bool MovedBy(const Frame& previous, const Frame& next, int dx, int dy) {
  for (int y = 0; y < next.height; ++y) {
    int py = y + dy;
    if (py < 0 || py >= previous.height) {
      continue;
    }
    for (int x = 0; x < next.width; ++x) {
      int px = x + dx;
      if (px >= 0 && px < previous.width && !next.SamePixel(x, y, previous, px, py)) {
        return false;
      }
    }
  }
  return true;
}

// The sideways step from previous to next: +1, -1, 0 for a repeated frame,
// or 2 for anything else.
int SidewaysStep(const Frame& previous, const Frame& next) {
  if (MovedBy(previous, next, 0, 0)) {
    return 0;
  }
  for (int dx : {1, -1}) {
    for (int dy : {0, 1, -1}) {
      if (MovedBy(previous, next, dx, dy)) {
        return dx;
      }
    }
  }
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: frame_steps WIDTH HEIGHT < frames.rgb\n");
    return 2;
  }
  Frame previous;
  Frame next;
  previous.width = next.width = std::atoi(argv[1]);
  previous.height = next.height = std::atoi(argv[2]);
  if (next.width <= 1 || next.height <= 1) {
    std::fprintf(stderr, "frame_steps: bad frame size %s x %s\n", argv[1], argv[2]);
    return 2;
  }
  size_t frameBytes = 3 * static_cast<size_t>(next.width) * next.height;
  previous.rgb.resize(frameBytes);
  next.rgb.resize(frameBytes);

  int frames = 0, steps = 0, repeated = 0, other = 0, turns = 0;
  int lastDirection = 0;
  std::vector<int> unmoved;
  while (std::fread(next.rgb.data(), 1, frameBytes, stdin) == frameBytes) {
    if (frames++ > 0) {
      int step = SidewaysStep(previous, next);
      if (step == 0 || step == 2) {
        ++(step == 0 ? repeated : other);
        unmoved.push_back(frames);
      } else {
        ++steps;
        if (lastDirection != 0 && step != lastDirection) {
          ++turns;
        }
        lastDirection = step;
      }
    }
    previous.rgb.swap(next.rgb);
  }
  std::printf("frames %d, steps %d, repeated %d, other %d, turns %d\n", frames, steps, repeated,
              other, turns);
  for (int frame : unmoved) {
    std::printf("frame %d did not move one pixel\n", frame);
  }
  return frames > 1 && repeated == 0 && other == 0 ? 0 : 1;
}
