// DOS program names: the 8.3 form and the characters DOS takes, devices
// refused whatever their case.
#include <gtest/gtest.h>

#include "tools/board/dos_name.h"

namespace {

// Runs a table of names through DosNameProblem, which returns a value when it objects and nothing
// when the name will do.
TEST(DosName, EightThreeNamesAndDevices) {
  struct Case {
    const char* name;
    bool good;
  };
  // CON.COM fails though it has an extension, while CONS.COM passes: a device counts only as the
  // whole base name. The bytes C3h A9h are one accented letter in UTF-8.
  for (const Case& c : {Case{"BBSAD.COM", true}, Case{"myboard.com", true}, Case{"A.COM", true},
                        Case{"12345678.COM", true}, Case{"MY_BBS~1.COM", true}, Case{"B$.EXE", true},
                        Case{"123456789.COM", false}, Case{"MY BBS.COM", false}, Case{"MY.BBS.COM", false},
                        Case{".COM", false}, Case{"BBSAD", false}, Case{"BBSAD.COMX", false},
                        Case{"B+B.COM", false}, Case{"B\xC3\xA9.COM", false}, Case{"CON.COM", false},
                        Case{"nul.com", false}, Case{"Com1.exe", false}, Case{"LPT2.COM", false},
                        Case{"CONS.COM", true}}) {
    EXPECT_EQ(!tools::DosNameProblem(c.name).has_value(), c.good) << c.name;
  }
}

}  // namespace
