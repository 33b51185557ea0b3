#include "tools/file_io.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/output_error.h"
#include "host/output_file.h"
#include "host/shared_files.h"

namespace tools {
namespace {

std::string Reason(int error) {
  return std::strerror(error);
}

}  // namespace

Result<Bytes> ReadWholeFile(const std::string& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    return Problem{"", "cannot read: " + Reason(EISDIR)};
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return Problem{"", "cannot read: " + Reason(errno)};
  }
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    return Problem{"", "cannot read: " + Reason(errno)};
  }
  return bytes;
}

std::optional<Problem> WriteOutput(const std::string& path, const Bytes& bytes) {
  try {
    host::OutputFile output(path);
    output.Write(bytes);
    output.Commit();
  } catch (const host::OutputError& error) {
    return Problem{"", std::string("cannot write: ") + error.what()};
  }
  return std::nullopt;
}

std::optional<Problem> OutputIsInput(const std::string& inputPath, const std::string& outputPath) {
  const host::NamedPath input{"the input", inputPath};
  const host::NamedPath output{"the output", outputPath};
  if (!host::FindSharedFile({&input, 1}, {&output, 1})) return std::nullopt;
  return Problem{"", "is the input " + inputPath + " itself; give the output another path"};
}

}  // namespace tools
