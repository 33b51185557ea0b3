#include "host/shared_files.h"

#include <sys/stat.h>

#include <system_error>
#include <vector>

#include "host/output_error.h"
#include "host/output_target.h"

namespace host {
namespace {

// What decides whether two paths are one stored file.
struct Identity {
  bool stream = false;  // a device, FIFO or socket: never one stored file
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::filesystem::path resolved;
};

// "frames/" and "frames" are one name.
std::filesystem::path WithoutTrailingSeparator(std::filesystem::path path) {
  while (!path.has_filename() && path.has_parent_path() && path != path.root_path()) {
    path = path.parent_path();
  }
  return path;
}

// Where `path` leads: its own links followed even when they lead nowhere
// yet (an output is made there), then those of the folders above it.
std::filesystem::path Resolved(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path name = WithoutTrailingSeparator(path);
  try {
    name = FollowLinks(name);
  } catch (const OutputError&) {
    // A loop of links: it is refused when it is opened.
  }
  std::filesystem::path resolved =
      std::filesystem::weakly_canonical(std::filesystem::absolute(name, error), error);
  if (error) resolved = std::filesystem::absolute(name, error).lexically_normal();
  return resolved;
}

Identity IdentityOf(const std::filesystem::path& path) {
  Identity identity;
  identity.resolved = Resolved(path);
  struct stat status {};
  if (stat(path.c_str(), &status) == 0) {
    identity.exists = true;
    identity.device = status.st_dev;
    identity.inode = status.st_ino;
    identity.stream = !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
  }
  return identity;
}

bool OneFile(const Identity& a, const Identity& b) {
  if (a.stream || b.stream) return false;
  if (a.exists && b.exists) return a.device == b.device && a.inode == b.inode;
  return a.resolved == b.resolved;
}

}  // namespace

std::optional<std::pair<NamedPath, NamedPath>> FindSharedFile(std::span<const NamedPath> inputs,
                                                              std::span<const NamedPath> outputs) {
  std::vector<Identity> inputIds;
  for (const NamedPath& input : inputs) inputIds.push_back(IdentityOf(input.path));
  std::vector<Identity> outputIds;
  for (size_t out = 0; out < outputs.size(); ++out) {
    const Identity identity = IdentityOf(outputs[out].path);
    for (size_t in = 0; in < inputs.size(); ++in) {
      if (OneFile(inputIds[in], identity)) return std::pair{inputs[in], outputs[out]};
    }
    for (size_t earlier = 0; earlier < out; ++earlier) {
      if (OneFile(outputIds[earlier], identity)) return std::pair{outputs[earlier], outputs[out]};
    }
    outputIds.push_back(identity);
  }
  return std::nullopt;
}

}  // namespace host
