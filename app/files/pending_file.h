// An output file of bbsad (the trace, a GIF, a video) by the shared rules of
// host/output_file.h: replaced whole through a hidden temporary beside its
// target on Commit(), or written in place when it is a device, a FIFO, a
// terminal or bbsad's own standard output. Destroyed uncommitted (an error,
// a second interrupt), it leaves nothing. Its errors are FatalErrors that
// name the output by its role and path.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>

#include "host/output_file.h"

namespace app {

class PendingFile {
 public:
  // Throws FatalError naming the target when it cannot be opened.
  PendingFile(std::filesystem::path target, const char* role);

  std::FILE* stream();
  int descriptor() const { return file_->descriptor(); }
  // The temporary a helper process writes by name; empty when the target
  // is written in place (then hand it descriptor()).
  std::filesystem::path temporary() const { return file_->temporary(); }
  const std::filesystem::path& target() const { return target_; }
  // Flushes, closes and renames; throws FatalError on any write error.
  void Commit();

 private:
  [[noreturn]] void Fail(const std::exception& error) const;

  std::filesystem::path target_;
  const char* role_;
  std::optional<host::OutputFile> file_;
};

}  // namespace app
