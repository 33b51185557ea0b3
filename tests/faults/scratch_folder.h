// A fresh folder per test, removed with all it holds afterwards; and, for
// root, a small file system mounted in a mount namespace of the test's own,
// so that a disk can fill up or be read-only without touching the machine.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace faults {

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  // Every entry below `folder`, as paths relative to it, sorted.
  static std::vector<std::string> EntriesBelow(const std::filesystem::path& folder);

 private:
  std::filesystem::path path_;
};

// Mounts a tmpfs of `bytes` at `folder` (read-only if asked) in a mount
// namespace that this process (and what it starts) enters for good; the
// mount goes when the process ends. The reason if it cannot (not root, no
// namespaces), for a skip message.
std::optional<std::string> MountSmallDisk(const std::filesystem::path& folder, size_t bytes,
                                          bool readOnly = false);

// A character device node at `path` with the numbers of /dev/full (1, 7):
// every write to it fails with ENOSPC. The reason if it cannot be made.
std::optional<std::string> MakeFullDevice(const std::filesystem::path& path);

}  // namespace faults
