/*
 * Cuts the fragment at each '&', gathers what the items ask for in a PageOptions, and checks the
 * options against each other only after the last item, since they may come in any order. The first
 * fault found ends the parse with a line from Refused, so a request carries either options or an
 * error line. An empty fragment gives the default options.
 */
#include "web/page_options.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>

namespace web {
namespace {

constexpr std::string_view Items = "headless, frames=N, key-at=N, trace, sync-to-display";

// "bbsad: <parts> (items: ...)", the one line that a bad address shows.
PageRequest Refused(std::initializer_list<std::string_view> parts) {
  std::string line = "bbsad: ";
  for (const std::string_view part : parts) line += part;
  line += " (items: ";
  line += Items;
  line += ")";
  return {std::nullopt, std::move(line)};
}

// A whole decimal number, the whole of `text`.
std::optional<uint64_t> WholeNumber(std::string_view text) {
  uint64_t value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  // Stopping before the end refuses "12x", and the error code refuses "-1" and numbers beyond 64
  // bits; leading zeros pass, so "007" is 7.
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace

PageRequest ParsePageFragment(std::string_view fragment) {
  if (fragment.starts_with('#')) fragment.remove_prefix(1);
  PageOptions options;
  // An item of someone else's (an in-page link's #top, a shared #intro) is
  // left alone; only the test mode, which is all the page's, names one.
  std::optional<std::string_view> unknown;
  while (!fragment.empty()) {
    // Without a further '&', find gives npos and the minimum makes it the whole rest. For
    // "trace&frames=5" the cut is 5 and 6 characters go; then the cut is 8, and 8 rather than 9
    // go, which ends the loop.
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
                 : name == "replay"          ? &options.replay
                 : name == "frames-out"      ? &options.framesOut
                                             : nullptr;
    if (flag != nullptr) {
      // The '=' alone counts as a value, so "trace=" is refused too.
      if (hasValue) return Refused({name, " takes no value"});
      *flag = true;
      continue;
    }
    if (name != "frames" && name != "key-at") {
      // Kept for after the loop, because headless may still follow, as in "top&headless"; the
      // first such item is the one named.
      if (!unknown) unknown = item;
      continue;
    }
    if (!hasValue) return Refused({name, " needs a value, as ", name, "=N"});
    const std::optional<uint64_t> number = WholeNumber(value);
    if (!number) return Refused({name, " expects a whole number, not '", value, "'"});
    if (name == "key-at") {
      options.keyFrames.push_back(*number);
    } else if (options.frameLimit) {
      return Refused({"frames is given twice"});
    } else if (*number == 0) {
      // RunProgram passes 0 for a missing limit, so a limit of 0 would look like none.
      return Refused({"frames expects a number of at least 1, not ", value});
    } else {
      options.frameLimit = *number;
    }
  }

  if (options.headless && unknown) {
    return Refused({"unknown item '", *unknown, "' in the page's address"});
  }
  if (options.headless && options.keyFrames.empty() && !options.frameLimit) {
    return Refused({"headless needs key-at or frames, or the show never ends"});
  }
  if (options.trace && !options.headless) return Refused({"trace needs headless"});
  if (options.headless && options.syncToDisplay) {
    return Refused({"sync-to-display is for the show in real time, not headless"});
  }
  if (options.headless && options.presentLog) {
    return Refused({"present-log is for the show in real time, not headless"});
  }
  if (options.replay && !options.headless) {
    return Refused({"replay is for headless; in real time a key after the end replays"});
  }
  if (options.framesOut && !options.headless) return Refused({"frames-out needs headless"});
  // keyFrames is promised in ascending order: "key-at=90&key-at=30" becomes 30, 90. Equal numbers
  // all stay.
  std::sort(options.keyFrames.begin(), options.keyFrames.end());
  return {std::move(options), {}};
}

}  // namespace web
