// The program's state as its image is loaded with it. On a PC every run
// loads the program afresh; the page plays the show again in the same
// memory (replay), so it sets that state again before each run.
#pragma once

namespace web {

void ReloadProgramState();

}  // namespace web
