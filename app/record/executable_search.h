// Finding a program on the PATH the way a shell would, without a shell.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace app {

// The first executable regular file named `name` in the directories of
// `path` (a PATH value; empty entries mean the current directory).
std::optional<std::filesystem::path> FindExecutable(std::string_view name, std::string_view path);
// The same over this process's PATH.
std::optional<std::filesystem::path> FindOnPath(std::string_view name);

}  // namespace app
