/*
 * Reads whole files and replaces outputs by way of temporaries. WriteFilesAtomically first has
 * WriteTemporary put each output's bytes into a hidden file beside its target, then renames them
 * over the targets in the same order. WriteFileAtomically is the case of one file. System errors
 * become problems without a place, worded by Reason.
 */
#include "tools/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tools {
namespace {

std::string Reason(int error) {
  return std::strerror(error);
}

// The mode a newly created file gets: 0666 less the process's umask.
mode_t NewFileMode() {
  // umask can be read only by setting it, so the old mask is put back at once. With mask 022 the
  // result is 0644.
  mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

bool WriteAll(int descriptor, const Bytes& bytes) {
  size_t done = 0;
  // write may take fewer bytes than asked, so the loop goes on from where it stopped; a signal's
  // interruption is retried.
  while (done < bytes.size()) {
    ssize_t written = write(descriptor, bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    done += static_cast<size_t>(written);
  }
  return true;
}

// The bytes in a temporary file beside `path`, to be renamed over it.
Result<std::string> WriteTemporary(const std::string& path, const Bytes& bytes) {
  std::filesystem::path target(path);
  // The rename would put a file in place of a device or a pipe (as root,
  // /dev/null itself); a symbolic link is replaced, not what it points to.
  std::error_code error;
  std::filesystem::file_status existing = std::filesystem::symlink_status(target, error);
  if (std::filesystem::exists(existing) && !std::filesystem::is_regular_file(existing) &&
      !std::filesystem::is_directory(existing) && !std::filesystem::is_symlink(existing)) {
    return Problem{"", "cannot write: it is not a regular file"};
  }
  // Found now, not by the rename, so that no other output is in place yet.
  if (std::filesystem::is_directory(existing)) {
    return Problem{"", "cannot write: " + Reason(EISDIR)};
  }
  // Same folder as the target, because rename cannot cross file systems. For out.bin the pattern
  // is .out.bin.tmp-XXXXXX.
  std::filesystem::path folder = target.parent_path();
  std::string pattern =
      (folder / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
  // mkstemp fills in the Xs within pattern itself, so from here on it holds the real name.
  int descriptor = mkstemp(pattern.data());
  if (descriptor < 0) {
    return Problem{"", "cannot write: " + Reason(errno)};
  }
  // mkstemp creates the file with mode 0600, which the rename would carry over to the output;
  // fchmod gives it the usual mode.
  bool written = fchmod(descriptor, NewFileMode()) == 0 && WriteAll(descriptor, bytes);
  // Saved now, since close and unlink may change errno. It is used only if something failed.
  int writeError = errno;
  // close can report a write error that came late. An earlier failure keeps its own reason.
  if (close(descriptor) != 0 && written) {
    written = false;
    writeError = errno;
  }
  if (!written) {
    unlink(pattern.c_str());
    return Problem{"", "cannot write: " + Reason(writeError)};
  }
  return pattern;
}

}  // namespace

Result<Bytes> ReadWholeFile(const std::string& path) {
  std::error_code error;
  // Asked first because opening a folder for reading can succeed on Linux and fail only at the
  // read.
  if (std::filesystem::is_directory(path, error)) {
    return Problem{"", "cannot read: " + Reason(EISDIR)};
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return Problem{"", "cannot read: " + Reason(errno)};
  }
  // The extra parentheses keep this from being parsed as a function declaration.
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    return Problem{"", "cannot read: " + Reason(errno)};
  }
  return bytes;
}

std::optional<Problem> WriteFileAtomically(const std::string& path, const Bytes& bytes) {
  std::optional<FailedOutput> failed = WriteFilesAtomically({{path, bytes}});
  if (failed) {
    return failed->problem;
  }
  return std::nullopt;
}

std::optional<FailedOutput> WriteFilesAtomically(const std::vector<OutputFile>& files) {
  std::vector<std::string> temporaries;
  auto removeTemporaries = [&temporaries] {
    for (const std::string& temporary : temporaries) {
      unlink(temporary.c_str());
    }
  };
  for (const OutputFile& file : files) {
    Result<std::string> temporary = WriteTemporary(file.path, file.bytes);
    if (!temporary.ok()) {
      removeTemporaries();
      return FailedOutput{file.path, temporary.problem()};
    }
    temporaries.push_back(temporary.value());
  }
  // Starts only when every temporary is complete, so a full disk is met before any target changes.
  for (size_t i = 0; i < files.size(); ++i) {
    if (std::rename(temporaries[i].c_str(), files[i].path.c_str()) != 0) {
      int renameError = errno;
      // The first i temporaries have been renamed and no longer exist under these names; only
      // those from i on are left to unlink.
      temporaries.erase(temporaries.begin(), temporaries.begin() + static_cast<std::ptrdiff_t>(i));
      removeTemporaries();
      return FailedOutput{files[i].path, Problem{"", "cannot write: " + Reason(renameError)}};
    }
  }
  return std::nullopt;
}

}  // namespace tools
