// The shared front end of the content tools: `NAME IN OUT`, --help. Reads IN,
// converts it, writes OUT through a temporary file (a device, FIFO or
// terminal in place). OUT may not be IN. Any problem is one line on standard
// error, "PATH:PLACE: RULE", with exit status 1 (2 for a wrong command line),
// and OUT is then neither created nor changed; nor does a signal leave a
// temporary behind. An input larger than the tool's limit is refused before
// it is read.
#pragma once

#include <functional>
#include <string>

#include "tools/common/input_file.h"
#include "tools/common/problem.h"

namespace tools {

struct ToolSpec {
  std::string name;         // bbsad-picture
  std::string description;  // the first line of --help
  std::string inputHelp;
  std::string outputHelp;
  std::function<Result<Bytes>(const Bytes& input, const std::string& inputPath)> convert;
  InputLimit inputLimit;
};

int RunTool(const ToolSpec& tool, int argc, char** argv);

}  // namespace tools
