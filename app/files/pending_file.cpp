/*
 * Wraps host::OutputFile so that errors from opening, from stream access and from committing leave
 * as FatalErrors naming role and path.
 */
#include "app/files/pending_file.h"

#include <string>

#include "app/messages/fatal_error.h"
#include "host/output_error.h"

namespace app {

// Only the pointer to the role is kept, so its text must outlive this object.
PendingFile::PendingFile(std::filesystem::path target, const char* role)
    : target_(std::move(target)), role_(role) {
  try {
    file_.emplace(target_);
  } catch (const host::OutputError& error) {
    Fail(error);
  }
}

void PendingFile::Fail(const std::exception& error) const {
  throw FatalError(std::string("cannot write ") + role_ + " " + target_.string() + ": " +
                   error.what());
}

// Nothing is returned after the catch because Fail always throws.
std::FILE* PendingFile::stream() {
  try {
    return file_->stream();
  } catch (const host::OutputError& error) {
    Fail(error);
  }
}

void PendingFile::Commit() {
  try {
    file_->Commit();
  } catch (const host::OutputError& error) {
    Fail(error);
  }
}

}  // namespace app
