// The temporaries this process has made and not yet put in place, and the
// helper processes writing them (ffmpeg), in a fixed table that a signal
// handler may read: RemoveTemporariesNow() kills the helpers and removes
// the temporaries without allocating, locking or throwing.
#pragma once

#include <sys/types.h>

#include <filesystem>

namespace host {

enum class TemporaryKind { File, Directory };

// Enters `path` (absolute, so that it holds wherever the process is);
// returns its slot. Throws OutputError when the table is full.
int RegisterTemporary(const std::filesystem::path& path, TemporaryKind kind);
// After the temporary was renamed into place or removed.
void ForgetTemporary(int slot);

// A child that writes a temporary, stopped before the temporaries go.
void RegisterHelper(pid_t pid);
void ForgetHelper(pid_t pid);

// Async-signal-safe: kills (SIGKILL) and reaps every registered helper,
// then removes every registered temporary (a directory with the files in
// it). For a handler that ends the process next.
void RemoveTemporariesNow();

}  // namespace host
