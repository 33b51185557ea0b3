// Runs a tool executable with arguments (no shell) and collects its exit
// status, standard output and standard error.
#pragma once

#include <string>
#include <vector>

namespace test {

struct ToolRun {
  int status = -1;  // the exit status, or -1 if it did not exit normally
  std::string out;
  std::string err;
};

// The built tools.
extern const std::string PictureTool;
extern const std::string PagesTool;
extern const std::string EndScreenTool;
extern const std::string EmbedTool;

ToolRun RunTool(const std::string& program, const std::vector<std::string>& arguments,
                const std::string& scratchFolder);

}  // namespace test
