/*
 * Sets five globals of the show to fixed values, dropping what earlier runs left.
 */
#include "bench/benchmark_machine.h"

#include "scene/stars.h"
#include "show/fades.h"
#include "show/show.h"

namespace bench {

void ResetProgramState() {
  RandomSeed = 0;
  FadeState = FadeIn;
  FadeStep = 0;
  PageCounter = 0;
  SweepPosition = 1;
}

}  // namespace bench
