// A private file or directory beside the name it is to take
// (DIR/.NAME.tmp-XXXXXX), with the owner and mode of the file it replaces
// (where permitted), or those an ordinary new one gets.
// Until it is moved into place it is removed by its destructor, and by a
// signal that ends the process (see temporaries.h).
#pragma once

#include <filesystem>

namespace host {

class TemporaryFile {
 public:
  // Throws OutputError with the system's reason.
  explicit TemporaryFile(const std::filesystem::path& final);
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Open for writing; the caller takes it over (and closes it).
  int TakeDescriptor();
  // Renames the file over `final` and flushes its folder; throws
  // OutputError.
  void MoveTo(const std::filesystem::path& final);

 private:
  std::filesystem::path path_;
  int descriptor_ = -1;
  int slot_ = -1;
  bool moved_ = false;
};

class TemporaryDirectory {
 public:
  // Throws OutputError with the system's reason.
  explicit TemporaryDirectory(const std::filesystem::path& final);
  // Removes the directory and all in it unless it was moved.
  ~TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Renames the directory to `final` (missing, or an empty directory that
  // it replaces); throws OutputError.
  void MoveTo(const std::filesystem::path& final);

 private:
  std::filesystem::path path_;
  int slot_ = -1;
  bool moved_ = false;
};

}  // namespace host
