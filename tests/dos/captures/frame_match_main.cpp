// frame_match FRAMES_DIR SHOT.png ...: for each screenshot, the recorded
// frames (FRAMES_DIR/frame-NNNNNN.png) that equal it pixel for pixel in 6-bit
// colour. Prints one line per shot, "SHOT: frames N ..." (every frame that
// matches, in order), or "SHOT: no match; closest frame N, K pixels differ,
// first at (x, y): shot r,g,b, frame r,g,b". Exit status 0 when every shot
// matches a frame, 1 when one does not, 2 on bad input.
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/dos/captures/six_bit_picture.h"

namespace {

using dos_test::SixBitPicture;

struct Difference {
  int pixels = 0;
  int firstX = -1;
  int firstY = -1;
};

Difference Compare(const SixBitPicture& a, const SixBitPicture& b) {
  Difference difference;
  for (int y = 0; y < SixBitPicture::Height; ++y) {
    for (int x = 0; x < SixBitPicture::Width; ++x) {
      const uint8_t* p = a.Pixel(x, y);
      const uint8_t* q = b.Pixel(x, y);
      if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) {
        if (difference.pixels == 0) {
          difference.firstX = x;
          difference.firstY = y;
        }
        ++difference.pixels;
      }
    }
  }
  return difference;
}

// frame-000001.png ... in frame order.
bool LoadFrames(const std::filesystem::path& folder, std::map<int, SixBitPicture>& frames) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    std::string name = entry.path().filename().string();
    int number = 0;
    if (std::sscanf(name.c_str(), "frame-%d.png", &number) != 1) {
      continue;
    }
    std::string problem;
    if (!dos_test::LoadSixBitPicture(entry.path(), frames[number], problem)) {
      std::fprintf(stderr, "frame_match: %s %s\n", entry.path().c_str(), problem.c_str());
      return false;
    }
  }
  if (error || frames.empty()) {
    std::fprintf(stderr, "frame_match: no frame-NNNNNN.png in %s\n", folder.c_str());
    return false;
  }
  return true;
}

std::string Rgb(const uint8_t* p) {
  return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: frame_match FRAMES_DIR SHOT.png ...\n");
    return 2;
  }
  std::map<int, SixBitPicture> frames;
  if (!LoadFrames(argv[1], frames)) {
    return 2;
  }
  bool allMatched = true;
  for (int i = 2; i < argc; ++i) {
    SixBitPicture shot;
    std::string problem;
    if (!dos_test::LoadSixBitPicture(argv[i], shot, problem)) {
      std::fprintf(stderr, "frame_match: %s %s\n", argv[i], problem.c_str());
      return 2;
    }
    std::string matches;
    int closest = 0;
    Difference best{SixBitPicture::Width * SixBitPicture::Height + 1};
    for (const auto& [number, frame] : frames) {
      Difference difference = Compare(shot, frame);
      if (difference.pixels == 0) {
        matches += " " + std::to_string(number);
      }
      if (difference.pixels < best.pixels) {
        best = difference;
        closest = number;
      }
    }
    if (!matches.empty()) {
      std::printf("%s: frames%s\n", argv[i], matches.c_str());
      continue;
    }
    allMatched = false;
    const SixBitPicture& frame = frames[closest];
    std::printf("%s: no match; closest frame %d, %d pixels differ, first at (%d, %d): "
                "shot %s, frame %s\n",
                argv[i], closest, best.pixels, best.firstX, best.firstY,
                Rgb(shot.Pixel(best.firstX, best.firstY)).c_str(),
                Rgb(frame.Pixel(best.firstX, best.firstY)).c_str());
  }
  return allMatched ? 0 : 1;
}
