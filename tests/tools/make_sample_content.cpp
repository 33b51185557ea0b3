// make_sample_content DIR: writes valid content sources and what they must
// compile to, for the sub-build test and for building without content/:
//   logo.png, logo-other.png (+ .expected picture blocks)
//   pages.txt, pages-other.txt (+ .expected), pages-bad.txt (line 4 too long)
//   endscreen.bin, endscreen.ans (+ endscreen-ans.expected)
//   endscreen-ice.ans (+ .expected): 25 rows, bit 7 in many cells, SAUCE
//   with comments and the iCE flag
// Every file is dated 1 January 2001, older than any build output, so that
// a rebuild has to come from the changed path and not from the file's age.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "tests/tools/art/art_editor.h"
#include "tests/tools/default_imports.h"
#include "tests/tools/png_writer.h"
#include "tests/tools/sample_content.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const tools::Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

void Write(const fs::path& path, const std::string& text) {
  Write(path, tools::Bytes(text.begin(), text.end()));
}

void WriteLogo(const fs::path& folder, const std::string& name, const tools::IndexedPicture& picture) {
  tools::Bytes png = test::PngOfPicture(picture);
  Write(folder / (name + ".png"), png);
  Write(folder / (name + ".expected"), test::BuildPictureBlock(png).value());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_sample_content DIR\n";
    return 2;
  }
  fs::path folder = argv[1];
  fs::create_directories(folder);

  WriteLogo(folder, "logo", test::SamplePicture());
  tools::IndexedPicture other = test::SamplePicture();
  for (int x = 0; x < tools::PictureWidth; ++x) {
    other.at(x, 10) = 99;
  }
  WriteLogo(folder, "logo-other", other);

  Write(folder / "pages.txt", test::SamplePagesText());
  Write(folder / "pages.expected", test::SamplePagesBytes());
  std::string otherPages;
  std::string otherExpected;
  for (int line = 0; line < 21; ++line) {
    otherPages += "ab\r\n";
    otherExpected += std::string(19, ' ') + "ab" + std::string(19, ' ');
  }
  Write(folder / "pages-other.txt", otherPages);
  Write(folder / "pages-other.expected", otherExpected);
  std::string bad;
  for (int line = 1; line <= 21; ++line) {
    bad += line == 4 ? std::string(41, 'x') + "\n" : "line " + std::to_string(line) + "\n";
  }
  Write(folder / "pages-bad.txt", bad);

  Write(folder / "endscreen.bin", test::SampleEndScreen());
  tools::Bytes ansExpected = test::BlankEndScreen();
  test::PutCell(ansExpected, 0, 0, 'H', 0x0C);
  test::PutCell(ansExpected, 0, 1, 'i', 0x0C);
  test::PutCell(ansExpected, 5, 10, 0xDB, 0x78);
  Write(folder / "endscreen.ans", std::string("\x1b[1;31mHi\x1b[6;11H\x1b[0;47;90m\xdb\x1b[0m\x1a"));
  Write(folder / "endscreen-ans.expected", ansExpected);

  test::Drawing ice = test::SampleArt(80, 25, true, 21);
  test::SauceFields iceSauce;
  iceSauce.tFlags = 0x01;
  iceSauce.comments = {"A team piece with bright backgrounds."};
  Write(folder / "endscreen-ice.ans", test::WithSauce(test::SaveAnsi(ice), iceSauce));
  Write(folder / "endscreen-ice.expected", test::ScreenOf(ice));

  auto old = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365 * 24);
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      fs::last_write_time(entry.path(), old);
    }
  }
  return 0;
}
