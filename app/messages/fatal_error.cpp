/*
 * Joins a message with the system's text for an errno value.
 */
#include "app/messages/fatal_error.h"

#include <cstring>

namespace app {

std::string WithSystemReason(const std::string& what, int errorNumber) {
  return what + ": " + std::strerror(errorNumber);
}

}  // namespace app
