// What every content compiler returns: the output bytes, or the first problem
// found in the input, named by its place in the file and the rule it breaks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tools {

using Bytes = std::vector<uint8_t>;

struct Problem {
  std::string place;  // "4", "7:12", "row 23, column 5", "pixel 160,172"; may be empty
  std::string rule;   // what is wrong and what is required

  bool operator==(const Problem&) const = default;
};

template <typename Value>
class Result {
 public:
  Result(Value value) : state_(std::move(value)) {}
  Result(Problem problem) : state_(std::move(problem)) {}

  bool ok() const { return std::holds_alternative<Value>(state_); }
  const Value& value() const { return std::get<Value>(state_); }
  Value& value() { return std::get<Value>(state_); }
  const Problem& problem() const { return std::get<Problem>(state_); }

 private:
  std::variant<Value, Problem> state_;
};

// "PATH:PLACE: RULE", or "PATH: RULE" when the problem has no place.
std::string FormatProblem(const std::string& path, const Problem& problem);

// Two upper-case hex digits with a trailing h: 09h, C3h.
std::string HexByte(uint8_t value);

}  // namespace tools
