// What is committed gets the permissions an ordinary new file or directory
// would have under the umask.
#pragma once

#include <sys/types.h>

namespace host {

mode_t NewFileMode();       // 0666 less the umask
mode_t NewDirectoryMode();  // 0777 less the umask

}  // namespace host
