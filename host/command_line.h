// The rules every bbsad command line keeps, bbsad's and the tools': an option
// that takes one value is given once (a repeat is refused as "given twice",
// never quietly dropped), a number names the range it must lie in, a path is
// never empty, and `--name=` is an empty value rather than a request to take
// the next argument. Every problem is one line.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>

namespace host {

// A whole decimal number from `floor` to `ceiling`; anything else (a sign,
// a fraction, too many digits) gets "expects a whole number from F to C".
CLI::Validator WholeNumberFrom(uint64_t floor, uint64_t ceiling);

// A file or folder name: "" is refused as "an empty path".
CLI::Validator NonEmptyPath();

struct ArgumentsRead {
  enum class Outcome { Run, Help, Version, Refused };
  Outcome outcome = Outcome::Run;
  // Refused: what is wrong, one line, without the program's name.
  std::string problem;
};

// The line a refused command line gets: "NAME: PROBLEM (see HINT)".
inline std::string RefusalLine(const std::string& name, const std::string& problem, const std::string& hint) {
  return name + ": " + problem + " (see " + hint + ")";
}

// Parses `argc, argv` into `app` by the rules above. Options added to `app`
// before the call, whoever added them, keep the same rules.
ArgumentsRead ReadArguments(CLI::App& app, int argc, const char* const* argv);

}  // namespace host
