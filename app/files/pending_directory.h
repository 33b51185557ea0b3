// An output directory that appears whole or not at all: filled as a
// temporary sibling (TARGET.tmp-XXXXXX) and renamed to TARGET by Commit().
// An existing TARGET must be an empty directory (it is replaced).
// Destroyed uncommitted, the temporary and all in it are removed.
#pragma once

#include <filesystem>

namespace app {

class PendingDirectory {
 public:
  // Throws FatalError when TARGET is in use or the temporary cannot be made.
  PendingDirectory(std::filesystem::path target, const char* role);
  ~PendingDirectory();
  PendingDirectory(const PendingDirectory&) = delete;
  PendingDirectory& operator=(const PendingDirectory&) = delete;

  const std::filesystem::path& temporary() const { return temporary_; }
  const std::filesystem::path& target() const { return target_; }
  void Commit();

 private:
  std::filesystem::path target_;
  std::filesystem::path temporary_;
  const char* role_;
  bool committed_ = false;
};

}  // namespace app
