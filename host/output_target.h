// How an output path is written. A regular file or a missing name is
// replaced whole: written to a hidden temporary beside it and renamed over
// it. A symbolic link stays: the file it leads to is the one replaced. A
// file with more than one name (hard links) is refused, not parted. A
// device, a FIFO, a terminal or a socket is opened and written as it is,
// never renamed over. A path that is this process's own standard output or
// error (/dev/stdout, /proc/self/fd/1, or the file they were redirected to)
// is written through that descriptor, at its place in the stream.
#pragma once

#include <filesystem>

namespace host {

enum class OutputKind {
  Replaced,   // through a temporary renamed over `final`
  InPlace,    // opened and written as it is
  Inherited,  // written through `descriptor`, 1 or 2
};

struct OutputTarget {
  OutputKind kind = OutputKind::Replaced;
  // Replaced: the name the temporary is renamed to (links followed).
  std::filesystem::path final;
  int descriptor = -1;
};

// Throws OutputError with the system's reason ("Is a directory", ...).
OutputTarget ResolveFileOutput(const std::filesystem::path& path);

// A directory output: the name to rename the finished directory to (links
// followed, trailing separators dropped). It must be missing or an empty
// directory; throws OutputError ("it is not a directory", "it exists and is
// not empty", or the system's reason).
std::filesystem::path ResolveDirectoryOutput(const std::filesystem::path& path);

// `path` with the symbolic links of its last part followed, to the name that
// is no link (which may not exist yet). Throws OutputError on a loop.
std::filesystem::path FollowLinks(const std::filesystem::path& path);

// The temporary's name pattern for mkstemp or mkdtemp beside `final`:
// DIR/.NAME.tmp-XXXXXX (hidden, in the same directory, so that the rename
// stays on one file system), NAME cut short when the whole would be longer
// than the file system allows.
std::string HiddenTemporaryPattern(const std::filesystem::path& final);

}  // namespace host
