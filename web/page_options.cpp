#include "web/page_options.h"

#include <algorithm>
#include <charconv>

namespace web {
namespace {

constexpr std::string_view Items = "headless, frames=N, key-at=N, trace, sync-to-display";

// A whole decimal number, at least `floor`; the message names the item.
std::optional<uint64_t> WholeNumber(std::string_view name, std::string_view text, uint64_t floor,
                                    std::string& errorLine) {
  uint64_t value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) {
    errorLine = std::string(name) + " expects a whole number, not '" + std::string(text) + "'";
    return std::nullopt;
  }
  if (value < floor) {
    errorLine = std::string(name) + " expects a number of at least " + std::to_string(floor) +
                ", not " + std::string(text);
    return std::nullopt;
  }
  return value;
}

PageRequest Refused(std::string errorLine) {
  return {std::nullopt, "bbsad: " + errorLine + " (items: " + std::string(Items) + ")"};
}

}  // namespace

PageRequest ParsePageFragment(std::string_view fragment) {
  if (fragment.starts_with('#')) fragment.remove_prefix(1);
  PageOptions options;
  std::string errorLine;
  while (!fragment.empty()) {
    const size_t cut = std::min(fragment.find('&'), fragment.size());
    const std::string_view item = fragment.substr(0, cut);
    fragment.remove_prefix(std::min(cut + 1, fragment.size()));
    if (item.empty()) continue;
    const size_t equals = item.find('=');
    const std::string_view name = item.substr(0, equals);
    const bool hasValue = equals != std::string_view::npos;
    const std::string_view value = hasValue ? item.substr(equals + 1) : std::string_view();

    bool* flag = name == "headless"          ? &options.headless
                 : name == "trace"           ? &options.trace
                 : name == "sync-to-display" ? &options.syncToDisplay
                 : name == "present-log"     ? &options.presentLog
                                             : nullptr;
    if (flag != nullptr) {
      if (hasValue) return Refused(std::string(name) + " takes no value");
      *flag = true;
    } else if (name == "frames" || name == "key-at") {
      if (!hasValue) return Refused(std::string(name) + " needs a value, as " + std::string(name) + "=N");
      const bool frames = name == "frames";
      const auto number = WholeNumber(name, value, frames ? 1 : 0, errorLine);
      if (!number) return Refused(errorLine);
      if (frames && options.frameLimit) return Refused("frames is given twice");
      if (frames) {
        options.frameLimit = *number;
      } else {
        options.keyFrames.push_back(*number);
      }
    } else {
      return Refused("unknown item '" + std::string(item) + "' in the page's address");
    }
  }

  if (options.headless && options.keyFrames.empty() && !options.frameLimit) {
    return Refused("headless needs key-at or frames, or the show never ends");
  }
  if (options.trace && !options.headless) return Refused("trace needs headless");
  if (options.headless && options.syncToDisplay) return Refused("sync-to-display is for the show in real time, not headless");
  if (options.headless && options.presentLog) return Refused("present-log is for the show in real time, not headless");
  std::sort(options.keyFrames.begin(), options.keyFrames.end());
  return {std::move(options), {}};
}

}  // namespace web
