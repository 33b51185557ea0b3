// Before anything is written: no output may be a file that is read, nor the
// file of another output. Two paths are one file when they have the same
// device and inode, or when they are the same path once made absolute with
// their links followed (an output that does not exist yet). Devices, FIFOs
// and terminals are written in place and clobber nothing: they may be shared.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace host {

struct NamedPath {
  std::string name;  // how messages name it: "--trace", "the input"
  std::filesystem::path path;
};

// The first output that is an input or an earlier output, paired with that
// one (input or earlier output first); nothing when all are apart.
std::optional<std::pair<NamedPath, NamedPath>> FindSharedFile(std::span<const NamedPath> inputs,
                                                              std::span<const NamedPath> outputs);

}  // namespace host
