// An output directory that appears whole or not at all: filled as a hidden
// temporary beside it and renamed into place by Commit(). The path must be
// missing or an empty directory (which is replaced); a symbolic link stays,
// the directory it leads to is the one replaced. Destroyed uncommitted, the
// temporary and all in it are removed.
#pragma once

#include <filesystem>

#include "host/temporary_file.h"

namespace host {

class OutputDirectory {
 public:
  // Throws OutputError.
  explicit OutputDirectory(std::filesystem::path path);

  const std::filesystem::path& path() const { return path_; }
  const std::filesystem::path& temporary() const { return temporary_.path(); }
  // Throws OutputError.
  void Commit();

 private:
  std::filesystem::path path_;
  std::filesystem::path final_;
  TemporaryDirectory temporary_;
  bool committed_ = false;
};

}  // namespace host
