// Temporaries are made private (0600 / 0700); what is committed gets the
// permissions an ordinary new file or directory would have under the umask.
#pragma once

#include <sys/types.h>

namespace app {

mode_t NewFileMode();       // 0666 less the umask
mode_t NewDirectoryMode();  // 0777 less the umask

}  // namespace app
