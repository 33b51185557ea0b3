// The team's own board, in the forms a sysop hands over: a photograph for
// the logo, a pages file of 20 lines as an editor saves it, and an ANSI end
// screen as an art editor saves it (CRLF lines, colours, block characters,
// a SAUCE record). Written into a folder by make_team_board for the DOS
// tests.
#pragma once

#include <filesystem>

#include "tools/common/problem.h"

namespace brand_test {

tools::Bytes TeamLogo();       // logo.jpg
tools::Bytes TeamPages();      // pages.txt
tools::Bytes TeamEndScreen();  // screen.ans

// Writes logo.jpg, pages.txt and screen.ans into `folder`.
void WriteTeamBoard(const std::filesystem::path& folder);

}  // namespace brand_test
