// An output file that appears whole or not at all: written to a temporary
// beside its target (TARGET.tmp-XXXXXX) and renamed over it by Commit().
// Destroyed uncommitted (an error, an interrupt), the temporary is removed.
// A target that is a device or a pipe is written directly instead.
#pragma once

#include <cstdio>
#include <filesystem>

namespace app {

class PendingFile {
 public:
  // Throws FatalError naming the target when the temporary cannot be made.
  PendingFile(std::filesystem::path target, const char* role);
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  std::FILE* stream() { return stream_; }
  const std::filesystem::path& temporary() const { return temporary_; }
  const std::filesystem::path& target() const { return target_; }
  // Flushes, closes and renames; throws FatalError on any write error.
  void Commit();

 private:
  std::filesystem::path target_;
  std::filesystem::path temporary_;
  const char* role_;
  std::FILE* stream_ = nullptr;
  bool committed_ = false;
  bool direct_ = false;  // the target is a device or a pipe
};

}  // namespace app
