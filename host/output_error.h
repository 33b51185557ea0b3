// Why an output could not be prepared, written or put in place: what() is
// the reason alone ("No space left on device", "it is a directory"); the
// caller names the output in its own words.
#pragma once

#include <stdexcept>
#include <string>

namespace host {

class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The reason for errno value `errorNumber`.
[[noreturn]] void ThrowSystemError(int errorNumber);

}  // namespace host
