/*
 * Wraps host::OutputDirectory so that its OutputErrors leave as FatalErrors that name the role and
 * the target.
 */
#include "app/files/pending_directory.h"

#include <string>

#include "app/messages/fatal_error.h"
#include "host/output_error.h"

namespace app {

// The directory is made in the body, once target_ and role_ are set, because Fail needs both for
// its message.
PendingDirectory::PendingDirectory(std::filesystem::path target, const char* role)
    : target_(std::move(target)), role_(role) {
  try {
    directory_.emplace(target_);
  } catch (const host::OutputError& error) {
    Fail(error);
  }
}

void PendingDirectory::Fail(const std::exception& error) const {
  throw FatalError("cannot record into " + std::string(role_) + " " + target_.string() + ": " +
                   error.what());
}

void PendingDirectory::Commit() {
  try {
    directory_->Commit();
  } catch (const host::OutputError& error) {
    Fail(error);
  }
}

}  // namespace app
