/*
 * Tries the entries of a colon-separated list in order until a candidate passes the checks.
 */
#include "app/record/executable_search.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace app {

std::optional<std::filesystem::path> FindExecutable(std::string_view name, std::string_view path) {
  size_t begin = 0;
  for (;;) {
    // In "/bin:" the last pass begins at 5, the size of the list, so the empty entry after the
    // colon is still tried, as ".".
    const size_t end = std::min(path.find(':', begin), path.size());
    const std::string_view directory = path.substr(begin, end - begin);
    const std::filesystem::path candidate =
        std::filesystem::path(directory.empty() ? "." : std::string(directory)) / std::string(name);
    struct stat status {};
    if (stat(candidate.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
        access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    if (end == path.size()) return std::nullopt;
    begin = end + 1;
  }
}

std::optional<std::filesystem::path> FindOnPath(std::string_view name) {
  const char* path = std::getenv("PATH");
  // Without this check an empty PATH would be searched as the current directory.
  if (path == nullptr || *path == '\0') return std::nullopt;
  return FindExecutable(name, path);
}

}  // namespace app
