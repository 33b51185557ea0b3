// What a fuzz target does when a property fails: the input is a finding.
// Aborting makes libFuzzer keep the input and fails a replay run.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline void Require(bool holds, const char* property) {
  if (!holds) {
    std::fprintf(stderr, "fuzz property failed: %s\n", property);
    std::abort();
  }
}

}  // namespace fuzz
