// The program's variables put back as they are when the program is loaded,
// so that one process can run the show more than once (tests, benchmarks).
#pragma once

#include "program/scene/stars.h"
#include "program/show/fades.h"
#include "program/show/show.h"

namespace test {

inline void ResetProgramState() {
  RandomSeed = 0;
  FadeState = FadeIn;
  FadeStep = 0;
  PageCounter = 0;
  SweepPosition = 1;
}

}  // namespace test
