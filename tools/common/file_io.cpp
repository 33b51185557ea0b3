/*
 * Writes a set of outputs through host::OutputFile in two passes, and checks beforehand that no
 * output shares a file with an input or another output. Failures come back as the path concerned
 * and a problem without a place; host::OutputError is caught here and turned into one.
 */
#include "tools/common/file_io.h"

#include <memory>

#include "host/output_error.h"
#include "host/output_file.h"
#include "host/shared_files.h"

namespace tools {

std::optional<Problem> WriteFileAtomically(const std::string& path, const Bytes& bytes) {
  std::optional<FailedOutput> failed = WriteFilesAtomically({{path, bytes}});
  if (failed) {
    return failed->problem;
  }
  return std::nullopt;
}

std::optional<FailedOutput> WriteFilesAtomically(const std::vector<OutputFile>& files) {
  // Destroyed uncommitted, each output leaves nothing.
  std::vector<std::unique_ptr<host::OutputFile>> outputs;
  // Declared outside the try so that the handler can name the file that failed, in either pass.
  size_t at = 0;
  try {
    for (; at < files.size(); ++at) {
      outputs.push_back(std::make_unique<host::OutputFile>(files[at].path));
      outputs.back()->Write(files[at].bytes);
    }
    // Commits begin only once the last output is written, so a write failure leaves the existing
    // files as they were.
    for (at = 0; at < files.size(); ++at) {
      outputs[at]->Commit();
    }
  } catch (const host::OutputError& error) {
    return FailedOutput{files[at].path, Problem{"", std::string("cannot write: ") + error.what()}};
  }
  return std::nullopt;
}

std::optional<FailedOutput> RefuseSharedFiles(const std::vector<std::string>& inputs,
                                              const std::vector<std::string>& outputs) {
  std::vector<host::NamedPath> read;
  for (const std::string& input : inputs) read.push_back({"the input", input});
  std::vector<host::NamedPath> written;
  for (const std::string& output : outputs) written.push_back({"the output", output});
  const auto shared = host::FindSharedFile(read, written);
  if (!shared) {
    return std::nullopt;
  }
  const auto& [first, second] = *shared;
  // The names given above tell the two cases apart, since an output may clash with an input or
  // with another output.
  const bool input = first.name == "the input";
  return FailedOutput{second.path.string(),
                      Problem{"", "is the same file as " + first.name + " " + first.path.string() +
                                      (input ? "; give the output another path"
                                             : "; give each output its own path")}};
}

}  // namespace tools
