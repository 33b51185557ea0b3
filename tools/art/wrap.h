// How text art goes on after a character in a row's last column: at once on
// the next row (DOS, and the art editors made for it), or on the next row
// only when another character follows (today's terminals), so that a full
// row followed by a line break ends once.
#pragma once

#include <optional>
#include <string_view>

namespace tools {

enum class Wrap { Immediate, Deferred };

// "immediate" or "deferred"; none for anything else.
inline std::optional<Wrap> WrapOfName(std::string_view name) {
  if (name == "immediate") {
    return Wrap::Immediate;
  }
  if (name == "deferred") {
    return Wrap::Deferred;
  }
  return std::nullopt;
}

}  // namespace tools
