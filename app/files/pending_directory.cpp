#include "app/files/pending_directory.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

#include "app/files/file_mode.h"
#include "app/messages/fatal_error.h"

namespace app {
namespace {

// "frames/" names the directory "frames".
std::filesystem::path WithoutTrailingSeparator(std::filesystem::path path) {
  while (!path.has_filename() && path.has_parent_path() && path != path.root_path()) {
    path = path.parent_path();
  }
  return path;
}

}  // namespace

PendingDirectory::PendingDirectory(std::filesystem::path target, const char* role)
    : target_(WithoutTrailingSeparator(std::move(target))), role_(role) {
  const std::string name = std::string(role_) + " " + target_.string();
  std::error_code error;
  const auto status = std::filesystem::status(target_, error);
  if (std::filesystem::exists(status)) {
    if (!std::filesystem::is_directory(status)) {
      throw FatalError("cannot record into " + name + ": it is not a directory");
    }
    if (!std::filesystem::is_empty(target_, error) || error) {
      throw FatalError("cannot record into " + name + ": it exists and is not empty");
    }
  }
  std::string pattern = target_.string() + ".tmp-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    throw FatalError(WithSystemReason("cannot record into " + name, errno));
  }
  temporary_ = pattern;
  chmod(temporary_.c_str(), NewDirectoryMode());
}

PendingDirectory::~PendingDirectory() {
  if (committed_) return;
  std::error_code ignored;
  std::filesystem::remove_all(temporary_, ignored);
}

void PendingDirectory::Commit() {
  // rename() replaces an empty directory in one step.
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    throw FatalError(WithSystemReason(
        "cannot record into " + std::string(role_) + " " + target_.string(), errno));
  }
  committed_ = true;
}

}  // namespace app
