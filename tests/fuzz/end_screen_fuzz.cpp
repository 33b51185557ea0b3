// The end-screen import on any bytes, read both as a .BIN and as an .ANS.
// On success: 4,000 bytes, no attribute with the blink bit, rows 22..24
// spaces with attribute 0Fh; a .BIN is the file itself, less any SAUCE
// record. On failure the problem is one line.
#include <algorithm>
#include <string>

#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_target.h"
#include "tools/end_screen.h"

namespace {

using tools::Bytes;

void RequireShowable(const Bytes& cells) {
  fuzz::Require(cells.size() == tools::EndScreenBytes, "an end screen that is not 4,000 bytes");
  for (size_t at = 0; at < cells.size(); at += 2) {
    fuzz::Require((cells[at + 1] & tools::BlinkBit) == 0, "an end screen cell with the blink bit");
  }
  size_t firstBlank = 2 * tools::ScreenColumns * tools::FirstBlankRow;
  for (size_t at = firstBlank; at < cells.size(); at += 2) {
    fuzz::Require(cells[at] == tools::BlankCharacter && cells[at + 1] == tools::BlankAttribute,
                  "rows 22..24 of an end screen are not blank");
  }
}

void Check(const Bytes& file, tools::ScreenFormat format) {
  tools::Result<Bytes> screen = tools::BuildEndScreen(file, format);
  if (!screen.ok()) {
    const tools::Problem& problem = screen.problem();
    fuzz::Require(!problem.rule.empty(), "a problem without a rule");
    fuzz::Require((problem.place + problem.rule).find('\n') == std::string::npos,
                  "a problem of more than one line");
    return;
  }
  RequireShowable(screen.value());
  if (format == tools::ScreenFormat::Bin) {
    fuzz::Require(std::equal(screen.value().begin(), screen.value().end(), file.begin()),
                  "a .BIN end screen is not the file's own cells");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes file(data, data + size);
  Check(file, tools::ScreenFormat::Bin);
  Check(file, tools::ScreenFormat::Ans);
  return 0;
}
