// make_team_board FOLDER: writes the team's board (logo.jpg, pages.txt,
// screen.ans) into FOLDER, for the DOS tests.
#include <cstdio>

#include "tests/brand/team_board.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_team_board FOLDER\n");
    return 2;
  }
  brand_test::WriteTeamBoard(argv[1]);
  return 0;
}
