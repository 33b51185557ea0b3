/*
 * Resolves the target before making the temporary beside it; once a move has succeeded, Commit()
 * does nothing.
 */
#include "host/output_directory.h"

#include "host/output_target.h"

namespace host {

OutputDirectory::OutputDirectory(std::filesystem::path path)
    : path_(std::move(path)), final_(ResolveDirectoryOutput(path_)), temporary_(final_) {}

void OutputDirectory::Commit() {
  if (committed_) return;
  temporary_.MoveTo(final_);
  committed_ = true;
}

}  // namespace host
