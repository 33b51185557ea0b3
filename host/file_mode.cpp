/*
 * Reads the umask by setting it to 0 and back; 022 gives 0644 and 0755.
 */
#include "host/file_mode.h"

#include <sys/stat.h>

namespace host {
namespace {

mode_t CurrentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

}  // namespace

mode_t NewFileMode() { return 0666 & ~CurrentUmask(); }

mode_t NewDirectoryMode() { return 0777 & ~CurrentUmask(); }

}  // namespace host
