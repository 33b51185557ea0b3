// bbsad-brand's content options (tools::AddBoardOptions) read for the
// workshop page without the host's command-line library, which with its
// streams would be a good part of the page's WebAssembly: the same options,
// values, checks, order of checks and words as host::ReadArguments gives
// bbsad-brand (checked against it by tests/web/brand_arguments_test.cpp).
#pragma once

#include <string>
#include <vector>

#include "tools/board/sources.h"

namespace workshop {

struct BrandArguments {
  enum class Outcome { Run, Help, Refused };
  Outcome outcome = Outcome::Run;
  // Refused: what is wrong, one line, without the program's name.
  std::string problem;
};

// The arguments after the program's name into `sources`.
BrandArguments ReadBrandArguments(const std::vector<std::string>& arguments, tools::BoardSources& sources);

// As tools::FitLogoToComRoom for a DOS program's name (tools::DosNameProblem
// passed it): the logo fitted to the room BBSAD.COM leaves, NAME.EXE named.
void FitLogoToComRoom(tools::BoardSources& sources, const std::string& comName);

}  // namespace workshop
