// Checks the leave as DOSBox shows it against the software PC's frames: from
// the white frame of the fade to text mode, the same refreshes in the same
// order: the mode 13h set's black ones, the screen fill's, and the
// switch-off's (the closing screen and the shrinking line), each equal to
// the host's frame of the same refresh.
#pragma once

#include <string>
#include <vector>

#include "tests/dos/captures/six_bit_picture.h"

namespace dos_test {

inline constexpr int SwitchOffRefreshes = 75;  // 31 + 41 + 3 waits for a retrace

struct LeaveVerdict {
  bool passed = false;
  int refreshes = 0;  // from the white frame to text mode
  int garbled = 0;    // frames the capture's decoding spoilt (see CheckLeave)
  std::string problem;
};

// `host`: the host's frames in order, the last the last one before text
// mode. `capture`: DOSBox's, which go one refresh further: DOSBox draws the
// refresh of the mode 03h set still in mode 13h, black.
//
// A refresh the host shows while the screen fill runs (white from the top to
// the byte reached, black below) is torn differently in DOSBox, which draws
// the screen in parts while the fill goes on: its frame must be black and
// white only, white wherever the host's is and wherever its own frame
// before was. Every other frame must equal the host's. A frame of
// the capture that equals neither its host frame nor any other frame of the
// host's leave, between two that equal theirs, is counted as garbled (the
// video codec's decoder spoils one such frame) rather than failed: a missed
// or added refresh shifts every frame after it, and fails.
LeaveVerdict CheckLeave(const std::vector<SixBitPicture>& host,
                        const std::vector<SixBitPicture>& capture);

}  // namespace dos_test
