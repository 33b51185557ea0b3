// leave_frames HOST_DIR CAPTURE_DIR: the leave in a DOSBox capture against the
// software PC's (tests/dos/captures/leave_frames.h). Each folder holds frame-NNNNNN.png
// from the show's graphics frames to the last one before text mode. Prints
//   leave: N refreshes from the white frame to text mode, G garbled in the capture
// or what failed; exit status 0 when the leave holds, 1 when not, 2 on bad input.
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/dos/captures/leave_frames.h"

namespace {

bool LoadFrames(const std::filesystem::path& folder, std::vector<dos_test::SixBitPicture>& frames) {
  std::map<int, std::filesystem::path> paths;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    int number = 0;
    if (std::sscanf(entry.path().filename().c_str(), "frame-%d.png", &number) == 1) {
      paths[number] = entry.path();
    }
  }
  if (error || paths.empty()) {
    std::fprintf(stderr, "leave_frames: no frame-NNNNNN.png in %s\n", folder.c_str());
    return false;
  }
  for (const auto& [number, path] : paths) {
    std::string problem;
    frames.emplace_back();
    if (!dos_test::LoadSixBitPicture(path, frames.back(), problem)) {
      std::fprintf(stderr, "leave_frames: %s %s\n", path.c_str(), problem.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: leave_frames HOST_DIR CAPTURE_DIR\n");
    return 2;
  }
  std::vector<dos_test::SixBitPicture> host, capture;
  if (!LoadFrames(argv[1], host) || !LoadFrames(argv[2], capture)) {
    return 2;
  }
  dos_test::LeaveVerdict verdict = dos_test::CheckLeave(host, capture);
  if (!verdict.passed) {
    std::printf("leave: %s\n", verdict.problem.c_str());
    return 1;
  }
  std::printf("leave: %d refreshes from the white frame to text mode, %d garbled in the capture\n",
              verdict.refreshes, verdict.garbled);
  return 0;
}
