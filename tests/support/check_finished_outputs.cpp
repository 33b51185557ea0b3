// check_finished_outputs TRACE [RECORDING]: for the shell tests, whether a
// run that ended early left whole outputs (see finished_outputs.h). Prints
// the trace's frame count, or one line per problem; exit 0 when all is well.
#include <cstdio>

#include "tests/support/finished_outputs.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: check_finished_outputs TRACE [RECORDING]\n");
    return 2;
  }
  std::optional<std::filesystem::path> recording;
  if (argc == 3) recording = argv[2];
  const app_test::FinishedOutputs outputs = app_test::CheckFinishedOutputs(argv[1], recording);
  for (const std::string& problem : outputs.problems) std::printf("%s\n", problem.c_str());
  if (!outputs.problems.empty()) return 1;
  std::printf("%llu frames\n", static_cast<unsigned long long>(outputs.frames));
  return 0;
}
