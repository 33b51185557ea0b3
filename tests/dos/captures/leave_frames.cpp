#include "tests/dos/captures/leave_frames.h"

#include <cstddef>

namespace dos_test {

namespace {

constexpr uint8_t Full = 63;

bool AllOf(const SixBitPicture& picture, uint8_t level) {
  for (uint8_t component : picture.rgb) {
    if (component != level) {
      return false;
    }
  }
  return !picture.rgb.empty();
}

bool BlackAndWhiteOnly(const SixBitPicture& picture) {
  for (size_t i = 0; i + 2 < picture.rgb.size(); i += 3) {
    uint8_t r = picture.rgb[i], g = picture.rgb[i + 1], b = picture.rgb[i + 2];
    bool black = r == 0 && g == 0 && b == 0;
    bool white = r == Full && g == Full && b == Full;
    if (!black && !white) {
      return false;
    }
  }
  return true;
}

// The first all-white frame: the fade's last step.
int WhiteFrame(const std::vector<SixBitPicture>& frames) {
  for (size_t i = 0; i < frames.size(); ++i) {
    if (AllOf(frames[i], Full)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace

LeaveVerdict CheckLeave(const std::vector<SixBitPicture>& host,
                        const std::vector<SixBitPicture>& capture) {
  LeaveVerdict verdict;
  int hostWhite = WhiteFrame(host);
  int captureWhite = WhiteFrame(capture);
  if (hostWhite < 0 || captureWhite < 0) {
    verdict.problem = hostWhite < 0 ? "the host's frames have no white frame"
                                    : "the capture has no white frame";
    return verdict;
  }
  int hostAfter = static_cast<int>(host.size()) - 1 - hostWhite;
  int captureAfter = static_cast<int>(capture.size()) - 1 - captureWhite;
  verdict.refreshes = captureAfter + 1;
  if (hostAfter < SwitchOffRefreshes) {
    verdict.problem = "the host's leave has " + std::to_string(hostAfter) +
                      " frames after the white one, fewer than the switch-off's 75";
    return verdict;
  }
  if (captureAfter != SwitchOffRefreshes) {
    verdict.problem = "the capture has " + std::to_string(captureAfter) +
                      " frames from the white one to text mode, not the switch-off's 75" +
                      " (a refresh missed or added)";
    return verdict;
  }
  // The last 75 frames of each: the refreshes of the switch-off's waits.
  size_t hostFirst = host.size() - SwitchOffRefreshes;
  size_t captureFirst = capture.size() - SwitchOffRefreshes;
  if (!BlackAndWhiteOnly(capture[captureFirst])) {
    verdict.problem = "the switch-off's first refresh shows colours other than black and white";
    return verdict;
  }
  auto matches = [&](int i) {
    return capture[captureFirst + i].rgb == host[hostFirst + i].rgb;
  };
  auto equalsAnyHostFrame = [&](int i) {
    for (size_t h = static_cast<size_t>(hostWhite); h < host.size(); ++h) {
      if (capture[captureFirst + i].rgb == host[h].rgb) {
        return true;
      }
    }
    return false;
  };
  for (int i = 1; i < SwitchOffRefreshes; ++i) {
    if (matches(i)) {
      continue;
    }
    bool between = i + 1 < SwitchOffRefreshes && matches(i - 1) && matches(i + 1);
    if (between && !equalsAnyHostFrame(i)) {
      ++verdict.garbled;
      continue;
    }
    verdict.problem = "refresh " + std::to_string(i + 1) +
                      " of the switch-off differs from the host's";
    return verdict;
  }
  verdict.passed = true;
  return verdict;
}

}  // namespace dos_test
