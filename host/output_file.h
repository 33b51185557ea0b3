// An output file written by the rules of output_target.h: replaced whole
// through a hidden temporary on Commit(), or written in place (a device, a
// FIFO, a terminal, our own standard output). Destroyed uncommitted, a
// replaced output leaves nothing and the old file stays as it was. Written
// in place, a wait for a reader (a FIFO's open, a full pipe) ends when the
// run is asked to end (end_request.h).
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>

#include "host/output_target.h"
#include "host/temporary_file.h"

namespace host {

class OutputFile {
 public:
  // Opens the output (a FIFO waits here for its reader); throws OutputError.
  explicit OutputFile(std::filesystem::path path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  const std::filesystem::path& path() const { return path_; }
  OutputKind kind() const { return target_.kind; }
  // Where a replaced output's bytes go until Commit(), for a helper process
  // that writes by name; empty for an output written in place.
  std::filesystem::path temporary() const;
  // The open descriptor (owned by this object).
  int descriptor() const { return descriptor_; }
  // A stream on the descriptor, made on first use: buffered for a replaced
  // output, unbuffered for one written in place.
  std::FILE* stream();
  // Writes all of `bytes` (not through stream()); throws OutputError.
  void Write(std::span<const uint8_t> bytes);
  // Flushes and closes (a replaced output flushed to the disk), then renames
  // a replaced output over its target; throws OutputError on a write error,
  // here or earlier.
  void Commit();

 private:
  void Close();

  std::filesystem::path path_;
  OutputTarget target_;
  std::optional<TemporaryFile> temporary_;
  int descriptor_ = -1;
  std::FILE* stream_ = nullptr;
  bool streamOwnsDescriptor_ = false;  // fdopen's stream closes it
  bool committed_ = false;
};

}  // namespace host
