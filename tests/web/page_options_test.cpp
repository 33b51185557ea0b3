/*
 * Checks what ParsePageFragment makes of the fragment of the page's address. One table pairs
 * fragments that must parse with the option values expected, and another pairs fragments that must
 * be refused with the start of their error line. A request holds options only when the fragment
 * was accepted, so each loop looks at that before anything else. In these cases a foreign item is
 * ignored beside real-time items, as in '#section=2&frames=40', but refused beside headless.
 */
#include "web/page_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace web {
namespace {

// One fragment that must parse and the option values it must give. A frameLimit of nullopt stands
// for a fragment without a frames item; it is not the same as a limit of 0, which is refused.
struct Accepted {
  std::string fragment;
  bool headless;
  std::vector<uint64_t> keyFrames;
  std::optional<uint64_t> frameLimit;
  bool trace;
  bool syncToDisplay;
};

TEST(PageFragment, ReadsWhatThePageIsAskedToDo) {
  const Accepted cases[] = {
      {"", false, {}, std::nullopt, false, false},
      {"#", false, {}, std::nullopt, false, false},
      {"#headless&frames=3000&trace", true, {}, 3000, true, false},
      {"headless&frames=2500&key-at=900&trace", true, {900}, 2500, true, false},
      {"#headless&key-at=0", true, {0}, std::nullopt, false, false},
      // Repeated keys, in any order, come out ascending; empty items are skipped.
      {"#headless&key-at=401&&key-at=5&key-at=400&", true, {5, 400, 401}, std::nullopt, false,
       false},
      {"#sync-to-display", false, {}, std::nullopt, false, true},
      {"#key-at=70&frames=18446744073709551615", false, {70}, 18446744073709551615ull, false,
       false},
      // Someone else's items (an in-page link, a shared address) are left alone.
      {"#top", false, {}, std::nullopt, false, false},
      {"#intro&sync-to-display&lang=en", false, {}, std::nullopt, false, true},
      {"#section=2&frames=40", false, {}, 40, false, false},
  };
  for (const Accepted& expected : cases) {
    const PageRequest request = ParsePageFragment(expected.fragment);
    // ASSERT rather than EXPECT, because the next line dereferences the options, which a refused
    // fragment does not have.
    ASSERT_TRUE(request.options) << expected.fragment << ": " << request.errorLine;
    const PageOptions& options = *request.options;
    EXPECT_EQ(options.headless, expected.headless) << expected.fragment;
    EXPECT_EQ(options.keyFrames, expected.keyFrames) << expected.fragment;
    EXPECT_EQ(options.frameLimit, expected.frameLimit) << expected.fragment;
    EXPECT_EQ(options.trace, expected.trace) << expected.fragment;
    EXPECT_EQ(options.syncToDisplay, expected.syncToDisplay) << expected.fragment;
  }
}

// Both fragments must parse, since the options are dereferenced unchecked; key-at=300 gives
// headless the end it needs.
TEST(PageFragment, ReplayIsATestModeItem) {
  EXPECT_TRUE(ParsePageFragment("#headless&key-at=300&replay&trace").options->replay);
  EXPECT_FALSE(ParsePageFragment("#headless&key-at=300&trace").options->replay);
}

// The number cases meet the first table at the edge of 64 bits: 18446744073709551615 is accepted
// there, while twenty nines are refused here. With two faults in one fragment, the message shows
// which wins: '#frames=1x&top' reports the number.
TEST(PageFragment, RefusesABadAddressWithOneLineThatSaysWhy) {
  const std::pair<std::string, std::string> cases[] = {
      {"#headless", "bbsad: headless needs key-at or frames, or the show never ends"},
      {"#headless&trace", "bbsad: headless needs key-at or frames, or the show never ends"},
      {"#frames=0", "bbsad: frames expects a number of at least 1, not 0"},
      {"#frames=12x", "bbsad: frames expects a whole number, not '12x'"},
      {"#key-at=-1", "bbsad: key-at expects a whole number, not '-1'"},
      {"#key-at=", "bbsad: key-at expects a whole number, not ''"},
      {"#frames=99999999999999999999", "bbsad: frames expects a whole number, not "},
      {"#frames", "bbsad: frames needs a value, as frames=N"},
      {"#frames=5&frames=6", "bbsad: frames is given twice"},
      {"#trace=yes", "bbsad: trace takes no value"},
      {"#headless&frames=10&fast", "bbsad: unknown item 'fast' in the page's address"},
      {"#top&headless&key-at=3", "bbsad: unknown item 'top' in the page's address"},
      {"#frames=1x&top", "bbsad: frames expects a whole number, not '1x'"},
      {"#replay&frames=10", "bbsad: replay is for headless"},
      {"#frames=10&trace", "bbsad: trace needs headless"},
      {"#headless&frames=10&sync-to-display", "bbsad: sync-to-display is for the show in real"},
      {"#headless&frames=10&present-log", "bbsad: present-log is for the show in real time"},
      {"#frames=10&frames-out", "bbsad: frames-out needs headless"},
      {"#headless&key-at=5&frames-out=1", "bbsad: frames-out takes no value"},
  };
  for (const auto& [fragment, start] : cases) {
    const PageRequest request = ParsePageFragment(fragment);
    EXPECT_FALSE(request.options) << fragment;
    // Only the start is compared, since the line goes on with the list of items checked below. A
    // line shorter than the expected start simply compares unequal.
    EXPECT_EQ(request.errorLine.substr(0, start.size()), start) << fragment;
    EXPECT_EQ(request.errorLine.find('\n'), std::string::npos) << fragment;
    EXPECT_TRUE(request.errorLine.ends_with(
        "(items: headless, frames=N, key-at=N, trace, sync-to-display)"))
        << request.errorLine;
  }
}

}  // namespace
}  // namespace web
