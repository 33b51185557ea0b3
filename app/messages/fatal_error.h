// An error from outside the program (a path, the display) that ends the run
// with one line on standard error and exit status 1.
#pragma once

#include <stdexcept>
#include <string>

namespace app {

inline constexpr int FailureExitStatus = 1;

struct FatalError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// "what: reason" with the reason from errno.
std::string WithSystemReason(const std::string& what, int errorNumber);

}  // namespace app
