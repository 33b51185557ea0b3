#include "tests/dos/captures/leave_frames.h"

#include <cstddef>

namespace dos_test {

namespace {

constexpr uint8_t Full = 63;
// DOSBox draws a frame in four parts; the frames of the fill that its
// capture spoils (a plane's pixels only, say) keep their first part whole.
constexpr int FirstPartRows = SixBitPicture::Height / 4;

bool AllOf(const SixBitPicture& picture, uint8_t level) {
  for (uint8_t component : picture.rgb) {
    if (component != level) {
      return false;
    }
  }
  return !picture.rgb.empty();
}

// Every pixel black or white; `white[n]` says which of pixel n.
bool BlackAndWhite(const SixBitPicture& picture, std::vector<bool>& white) {
  white.assign(picture.rgb.size() / 3, false);
  for (size_t n = 0; n < white.size(); ++n) {
    const uint8_t* p = &picture.rgb[3 * n];
    bool black = p[0] == 0 && p[1] == 0 && p[2] == 0;
    bool lit = p[0] == Full && p[1] == Full && p[2] == Full;
    if (!black && !lit) {
      return false;
    }
    white[n] = lit;
  }
  return true;
}

// A frame of the screen fill on the host, composed at one moment: the
// pixels up to some byte white, the rest black, neither part empty.
bool HostFillFrame(const SixBitPicture& picture) {
  std::vector<bool> white;
  if (picture.rgb.empty() || !BlackAndWhite(picture, white) || !white.front() || white.back()) {
    return false;
  }
  size_t n = 0;
  while (white[n]) {
    ++n;
  }
  while (n < white.size() && !white[n]) {
    ++n;
  }
  return n == white.size();
}

// The capture's frame of a fill refresh: black and white, white wherever
// `host` or `before` (empty: none) has white.
bool CoversFill(const SixBitPicture& frame, const SixBitPicture& host,
                const std::vector<bool>& before, std::vector<bool>& white,
                int rows = SixBitPicture::Height) {
  std::vector<bool> hostWhite;
  if (frame.rgb.size() != host.rgb.size() || !BlackAndWhite(frame, white) ||
      !BlackAndWhite(host, hostWhite)) {
    return false;
  }
  for (size_t n = 0; n < static_cast<size_t>(SixBitPicture::Width * rows); ++n) {
    if ((hostWhite[n] || (!before.empty() && before[n])) && !white[n]) {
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
  if (hostAfter < SwitchOffRefreshes - 1) {
    verdict.problem = "the host's leave has " + std::to_string(hostAfter) +
                      " frames after the white one, fewer than the switch-off shows";
    return verdict;
  }
  if (captureAfter != hostAfter + 1) {
    verdict.problem = "the capture has " + std::to_string(captureAfter) +
                      " frames after the white one, not the host's " + std::to_string(hostAfter) +
                      " and the mode set's (a refresh missed or added)";
    return verdict;
  }
  const SixBitPicture& modeSet = capture.back();
  if (!AllOf(modeSet, 0)) {
    verdict.problem = "the capture's last frame, the refresh of the mode 03h set, is not black";
    return verdict;
  }
  auto hostFrame = [&](int i) -> const SixBitPicture& { return host[hostWhite + i]; };
  auto captureFrame = [&](int i) -> const SixBitPicture& { return capture[captureWhite + i]; };
  auto matches = [&](int i) {
    return captureFrame(i).rgb == hostFrame(i).rgb || HostFillFrame(hostFrame(i));
  };
  auto equalsAnyHostFrame = [&](int i) {
    for (size_t h = static_cast<size_t>(hostWhite); h < host.size(); ++h) {
      if (captureFrame(i).rgb == host[h].rgb) {
        return true;
      }
    }
    return false;
  };
  std::vector<bool> fillBefore;
  for (int i = 1; i <= hostAfter; ++i) {
    if (HostFillFrame(hostFrame(i))) {
      std::vector<bool> white;
      if (CoversFill(captureFrame(i), hostFrame(i), fillBefore, white)) {
        fillBefore = white;
        continue;
      }
      // Spoilt below DOSBox's first part, its neighbours right: garbled.
      bool between = i < hostAfter && matches(i - 1) && matches(i + 1);
      if (between && CoversFill(captureFrame(i), hostFrame(i), fillBefore, white, FirstPartRows)) {
        ++verdict.garbled;
        continue;
      }
      verdict.problem = "refresh " + std::to_string(i + 1) +
                        " from the white frame is not the screen fill the host shows there";
      return verdict;
    }
    fillBefore.clear();
    if (captureFrame(i).rgb == hostFrame(i).rgb) {
      continue;
    }
    bool between = i < hostAfter && matches(i - 1) && matches(i + 1);
    if (between && !equalsAnyHostFrame(i)) {
      ++verdict.garbled;
      continue;
    }
    verdict.problem = "refresh " + std::to_string(i + 1) +
                      " from the white frame differs from the host's";
    return verdict;
  }
  verdict.refreshes = hostAfter + 1;
  verdict.passed = true;
  return verdict;
}

}  // namespace dos_test
