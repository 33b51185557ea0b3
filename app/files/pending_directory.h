// --record DIR's directory by the shared rules of host/output_directory.h:
// filled as a hidden temporary beside it and renamed into place by
// Commit(); an existing DIR must be an empty directory (it is replaced).
// Destroyed uncommitted, the temporary and all in it are removed. Its
// errors are FatalErrors that name the directory.
#pragma once

#include <filesystem>
#include <optional>

#include "host/output_directory.h"

namespace app {

class PendingDirectory {
 public:
  // Throws FatalError when TARGET is in use or the temporary cannot be made.
  PendingDirectory(std::filesystem::path target, const char* role);

  const std::filesystem::path& temporary() const { return directory_->temporary(); }
  const std::filesystem::path& target() const { return target_; }
  void Commit();

 private:
  [[noreturn]] void Fail(const std::exception& error) const;

  std::filesystem::path target_;
  const char* role_;
  std::optional<host::OutputDirectory> directory_;
};

}  // namespace app
