#include "host/output_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>

#include "host/output_error.h"

namespace host {
namespace {

// As many links as the kernel follows before it says ELOOP.
constexpr int MostLinksFollowed = 40;

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// 1 or 2 when `status` is the file behind this process's standard output
// or error, else -1.
int StandardStreamOf(const struct stat& status) {
  for (const int descriptor : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat stream {};
    if (fstat(descriptor, &stream) == 0 && SameFile(stream, status)) return descriptor;
  }
  return -1;
}

// "frames/" names the directory "frames".
std::filesystem::path WithoutTrailingSeparator(std::filesystem::path path) {
  while (!path.has_filename() && path.has_parent_path() && path != path.root_path()) {
    path = path.parent_path();
  }
  return path;
}

}  // namespace

void ThrowSystemError(int errorNumber) { throw OutputError(std::strerror(errorNumber)); }

std::filesystem::path FollowLinks(const std::filesystem::path& path) {
  std::filesystem::path name = path;
  for (int links = 0; links <= MostLinksFollowed; ++links) {
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(name, error))) return name;
    const std::filesystem::path target = std::filesystem::read_symlink(name, error);
    if (error) ThrowSystemError(error.value());
    name = target.is_absolute() ? target : name.parent_path() / target;
  }
  ThrowSystemError(ELOOP);
}

OutputTarget ResolveFileOutput(const std::filesystem::path& path) {
  if (path.empty()) throw OutputError("an empty path");
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) {
    // A missing name, or a link to one: the file is made where it leads.
    if (errno != ENOENT) ThrowSystemError(errno);
    return {OutputKind::Replaced, FollowLinks(path), -1};
  }
  if (S_ISDIR(status.st_mode)) ThrowSystemError(EISDIR);
  if (const int descriptor = StandardStreamOf(status); descriptor >= 0) {
    return {OutputKind::Inherited, path, descriptor};
  }
  if (S_ISREG(status.st_mode)) {
    // Renamed over, one of its names would get the new bytes and the others
    // keep the old: refused rather than parted.
    if (status.st_nlink > 1) {
      throw OutputError("it has " + std::to_string(status.st_nlink) +
                        " names (hard links) and replacing it would part them; give another "
                        "path, or remove its other names first");
    }
    return {OutputKind::Replaced, FollowLinks(path), -1};
  }
  return {OutputKind::InPlace, path, -1};
}

std::filesystem::path ResolveDirectoryOutput(const std::filesystem::path& path) {
  if (path.empty()) throw OutputError("an empty path");
  const std::filesystem::path name = WithoutTrailingSeparator(path);
  struct stat status {};
  if (stat(name.c_str(), &status) != 0) {
    if (errno != ENOENT) ThrowSystemError(errno);
    return FollowLinks(name);
  }
  if (!S_ISDIR(status.st_mode)) throw OutputError("it is not a directory");
  std::error_code error;
  const bool empty = std::filesystem::is_empty(name, error);
  if (error) ThrowSystemError(error.value());
  if (!empty) throw OutputError("it exists and is not empty");
  return FollowLinks(name);
}

std::string HiddenTemporaryPattern(const std::filesystem::path& final) {
  constexpr std::string_view Tail = ".tmp-XXXXXX";
  std::string name = final.filename().string();
  // A name as long as the file system allows still has a temporary: its
  // start is kept (whole UTF-8 characters), its end makes room for the tail.
  const long longest = pathconf(final.parent_path().empty() ? "." : final.parent_path().c_str(),
                                _PC_NAME_MAX);
  const size_t room = size_t(longest > 0 ? longest : NAME_MAX) - 1 - Tail.size();
  if (name.size() > room) {
    size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  return (final.parent_path() / ("." + name + std::string(Tail))).string();
}

}  // namespace host
