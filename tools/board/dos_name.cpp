/*
 * Splits a name at its last dot, tests both halves for length and characters, and then looks the
 * first half up among the device names, so the device message quotes a name already known to be
 * well formed.
 */
#include "tools/board/dos_name.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace tools {
namespace {

inline constexpr size_t LongestName = 8;
inline constexpr size_t LongestExtension = 3;

bool AllowedInName(char c) {
  // strchr also finds the string's closing zero, so a zero byte would pass as allowed without the
  // test before it.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         (c != '\0' && std::strchr("!#$%&'()-@^_`{}~", c) != nullptr);
}

bool IsDevice(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
  static constexpr const char* Devices[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2",  "COM3",
                                            "COM4", "LPT1", "LPT2", "LPT3", "LPT4", "CLOCK$"};
  return std::any_of(std::begin(Devices), std::end(Devices), [&](const char* device) { return name == device; });
}

}  // namespace

std::optional<std::string> DosNameProblem(const std::string& fileName) {
  // With more than one dot the earlier ones stay in the name and are refused there: A.B.COM gives
  // A.B and COM, and a dot is no allowed character.
  size_t dot = fileName.rfind('.');
  std::string name = dot == std::string::npos ? fileName : fileName.substr(0, dot);
  std::string extension = dot == std::string::npos ? "" : fileName.substr(dot + 1);
  const std::string rule = "is not a DOS program name: at most 8 letters, digits or !#$%&'()-@^_`{}~, a dot and "
                           "an extension of at most 3 (such as MYBOARD.COM)";
  if (name.empty() || name.size() > LongestName || extension.empty() || extension.size() > LongestExtension ||
      !std::all_of(name.begin(), name.end(), AllowedInName) ||
      !std::all_of(extension.begin(), extension.end(), AllowedInName)) {
    return rule;
  }
  if (IsDevice(name)) {
    return "is not a DOS program name: " + name + " is a DOS device, which DOS opens instead of the file";
  }
  return std::nullopt;
}

}  // namespace tools
