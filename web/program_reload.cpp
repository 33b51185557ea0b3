#include "web/program_reload.h"

#include "program/scene/stars.h"
#include "program/show/fades.h"
#include "program/show/show.h"

namespace web {

// The program's variables that it reads before it first sets them, at the
// values of their definitions (the others each start of the show sets).
void ReloadProgramState() {
  RandomSeed = 0;
  SweepPosition = 1;
  PageCounter = 0;
  FadeState = FadeIn;
  FadeStep = 0;
}

}  // namespace web
