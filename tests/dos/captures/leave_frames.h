// Checks the leave as DOSBox shows it against the software PC's frames: from
// the white frame of the fade on, the switch-off's 75 refreshes follow at
// once, and after the first (the fill, torn) each equals the host's frame of
// the same refresh, in order: the closing screen and the shrinking line.
#pragma once

#include <string>
#include <vector>

#include "tests/dos/captures/six_bit_picture.h"

namespace dos_test {

inline constexpr int SwitchOffRefreshes = 75;  // 31 + 41 + 3 waits for a retrace

struct LeaveVerdict {
  bool passed = false;
  int refreshes = 0;  // from the white frame to text mode, in the capture
  int garbled = 0;    // frames the capture's decoding spoilt (see CheckLeave)
  std::string problem;
};

// `host` and `capture`: the frames of each, in order, the last of each the
// last frame before text mode. A frame of the capture that equals neither
// its host frame nor any other frame of the host's leave, between two that
// equal theirs, is counted as garbled (the video codec's decoder spoils
// one such frame) rather than failed: a missed or added refresh shifts every
// frame after it, and fails.
LeaveVerdict CheckLeave(const std::vector<SixBitPicture>& host,
                        const std::vector<SixBitPicture>& capture);

}  // namespace dos_test
