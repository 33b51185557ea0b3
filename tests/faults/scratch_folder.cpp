/*
 * Gives tests a folder of their own and ways to make writes below it fail. Disks are mounted on
 * folders inside the scratch folder, and its destructor unmounts them before it deletes the tree.
 * The two functions that need privileges report failure as text instead of throwing, so a test can
 * skip.
 */
#include "tests/faults/scratch_folder.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace faults {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
  std::string pattern = (fs::temp_directory_path() / "bbsad-faults-XXXXXX").string();
  // mkdtemp writes the unique name over the six X's in place, so `pattern` holds the real path
  // afterwards.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "cannot make a scratch folder");
  }
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // A disk mounted anywhere below goes first (it is ours only: a private
  // namespace), or the folder cannot be removed.
  std::vector<fs::path> folders;
  // The walk finishes before anything is unmounted. Links are left out, as umount2 would follow
  // them out of the folder.
  for (auto entry = fs::recursive_directory_iterator(path_, ignored);
       entry != fs::recursive_directory_iterator(); entry.increment(ignored)) {
    if (entry->is_directory(ignored) && !entry->is_symlink(ignored)) folders.push_back(entry->path());
  }
  // The walk lists parents before their children, so going backwards unmounts the deepest first.
  // On a plain folder umount2 merely fails, which is ignored.
  for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
    umount2(folder->c_str(), MNT_DETACH);
  }
  fs::remove_all(path_, ignored);
}

std::vector<std::string> ScratchFolder::EntriesBelow(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    names.push_back(fs::relative(entry.path(), folder).string());
  }
  // Directory order is unspecified; sorting lets tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::string> MountSmallDisk(const fs::path& folder, size_t bytes, bool readOnly) {
  if (unshare(CLONE_NEWNS) != 0) {
    return std::string("cannot enter a mount namespace of its own: ") + std::strerror(errno);
  }
  // Mounts made from here on stay in this namespace.
  if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    return std::string("cannot make the mounts private: ") + std::strerror(errno);
  }
  // tmpfs counts in whole pages, so 8192 bytes make two pages of 4096. A size of 0 would mean no
  // limit, so `bytes` must be above zero.
  std::string options = "size=" + std::to_string(bytes);
  unsigned long flags = readOnly ? MS_RDONLY : 0;
  if (mount("tmpfs", folder.c_str(), "tmpfs", flags, options.c_str()) != 0) {
    return std::string("cannot mount a tmpfs: ") + std::strerror(errno);
  }
  return std::nullopt;
}

std::optional<std::string> MakeFullDevice(const fs::path& path) {
  // The umask still applies to the mode, and an existing `path` makes this fail.
  if (mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
    return std::string("cannot make a device node: ") + std::strerror(errno);
  }
  return std::nullopt;
}

}  // namespace faults
