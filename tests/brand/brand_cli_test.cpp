// bbsad-brand as a sysop runs it: from the three files or a board file to a
// board file or BBSAD.COM, with no compiler on the PATH; one line and no
// output for every file it refuses and for content that does not fit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "content/block_limits.h"
#include "tests/support/run_binary.h"
#include "tests/support/temp_directory.h"
#include "tests/brand/sample_board.h"
#include "tests/tools/default_imports.h"
#include "tests/tools/picture_files.h"
#include "tests/tools/png_writer.h"
#include "tests/tools/sample_content.h"
#include "tools/board/board_file.h"
#include "tools/board/com_image.h"
#include "tools/board/page_image.h"
#include "tools/art/end_screen.h"
#include "tools/common/figures.h"
#include "tools/picture/encoder.h"
#include "tools/picture/import.h"
#include "tools/pages/text_pages.h"

namespace {

// Runs bbsad-brand as a child process and checks its exit status, both output streams and the
// files it writes. The fixture puts a sample logo, pages and end screen in a temporary folder and
// keeps a separate directory for outputs, so a refusal can be shown to have left that directory
// empty. Expected blocks and many messages are computed here with the same tools library, then
// compared with the program's. A fault in the command line or the output's name ends with status
// 2, a refused file or a missing image with 1. Tests that need a DOS build or a web page are
// skipped where there is none.
const std::string NotOnPages = " is not a character of the pages (printable ASCII 20h..7Eh, or code page 437 80h..FFh)";

namespace fs = std::filesystem;
using tools::Bytes;

const std::string Brand = BBSAD_BRAND_TOOL;

// A file that cannot be opened reads as no bytes, so two missing files would compare equal; tests
// check the exit status before they compare outputs.
Bytes Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces what the file held. The temporary stream is closed when the statement ends, so a
// program started next sees all the bytes.
void Write(const fs::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes BytesOf(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

// A board file whose logo is the sample's with rows 0..69 of noise: a valid
// picture block of about 50,000 bytes, more than BBSAD.COM has room for (a
// board made where no DOS room was known; bbsad-brand fits a logo file to
// the room itself).
Bytes OversizedBoardFile() {
  tools::IndexedPicture picture = brand_test::SampleLogo();
  // The fixed seed gives the same picture on each call. The over-budget case relies on that: it
  // builds this file once for the program and once more for the expected message.
  std::mt19937 noise(7);
  for (int y = 0; y < 70; ++y) {
    for (int x = 0; x < tools::PictureWidth; ++x) {
      // Values 1..120, so colour 0 does not appear in the noise. Neighbouring pixels rarely match,
      // which leaves run-length coding little to shorten.
      picture.at(x, y) = static_cast<uint8_t>(1 + noise() % 120);
    }
  }
  tools::Board board = brand_test::SampleBoard();
  board.pictureBlock = tools::EncodePictureBlock(picture).value();
  return tools::EncodeBoardFile(board);
}

// The members are public because the functions in the Refusal table are not members, yet they call
// Put and Out and read the paths through a reference to the fixture.
class BrandCommandLine : public testing::Test {
 public:
  void SetUp() override {
    logo_ = Put("logo.png", test::PngOfPicture(brand_test::SampleLogo()));
    pages_ = Put("pages.txt", BytesOf(test::SamplePagesText()));
    screen_ = Put("screen.bin", test::SampleEndScreen());
    fs::create_directory(out_);
  }

  // Returns the full path, ready to be used as an option's value. The file goes beside the output
  // directory, not into it, so the checks for an empty directory are not disturbed.
  std::string Put(const std::string& name, const Bytes& bytes) {
    Write(folder_ / name, bytes);
    return (folder_ / name).string();
  }
  std::string Out(const std::string& name) const { return (out_ / name).string(); }
  std::vector<std::string> Sources() const {
    return {"--logo", logo_, "--pages", pages_, "--end-screen", screen_};
  }

  // bbsad-brand with a PATH that holds no compiler, assembler or linker.
  app_test::BinaryRun Run(std::vector<std::string> arguments, const std::string& program = Brand) {
    arguments.insert(arguments.begin(), program);
    app_test::BinaryOptions options;
    // The fixture does not create this directory, so a search of the PATH finds nothing.
    options.environment["PATH"] = (folder_ / "empty-path").string();
    return app_test::RunProgram(arguments, options);
  }

  app_test::TempDirectory folder_;
  // Initialised from folder_, which therefore has to be declared first.
  fs::path out_ = folder_ / "out";
  std::string logo_, pages_, screen_;
};

TEST_F(BrandCommandLine, ABoardFileHoldsWhatTheToolsMake) {
  std::vector<std::string> arguments = Sources();
  arguments.insert(arguments.end(), {"-o", Out("myboard.bbs")});
  app_test::BinaryRun run = Run(arguments);
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(run.standardError, "");
  tools::Result<tools::Board> board = tools::DecodeBoardFile(Read(Out("myboard.bbs")));
  ASSERT_TRUE(board.ok()) << board.problem().rule;
  // The expected block is built here from the same logo file; the program must store those bytes
  // unchanged.
  EXPECT_EQ(board.value().pictureBlock, test::BuildPictureBlock(Read(logo_)).value());
  EXPECT_EQ(board.value().textPages, test::SamplePagesBytes());
  EXPECT_EQ(board.value().endScreen, test::SampleEndScreen());
  EXPECT_FALSE(board.value().iceColours);
}

TEST_F(BrandCommandLine, FilesGiveTheComThatTheirBoardFileGives) {
  if (!fs::exists(BBSAD_COM)) GTEST_SKIP() << "no DOS build here";
  std::vector<std::string> fromFiles = Sources();
  fromFiles.insert(fromFiles.end(), {"-o", Out("FILES.COM")});
  std::vector<std::string> toBoard = Sources();
  toBoard.insert(toBoard.end(), {"-o", Out("board.bbs")});
  // The order matters: the second run writes the board file that the third one reads.
  for (const auto& arguments : {fromFiles, toBoard, {"--board", Out("board.bbs"), "-o", Out("BOARD.COM")}}) {
    app_test::BinaryRun run = Run(arguments);
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  }
  EXPECT_EQ(Read(Out("FILES.COM")), Read(Out("BOARD.COM")));
  EXPECT_NE(Read(Out("FILES.COM")), Read(BBSAD_COM)) << "the sample is not the built-in content";
}

// The build's BBSAD.COM and bbsad.html are what a sysop gets from the
// content sources the build was configured with.
TEST_F(BrandCommandLine, TheBuiltInContentGivesTheBuildsComAndPage) {
  struct Output {
    std::string built;
    std::string name;
  };
  // Counts the outputs really compared, so that a build with neither of them is reported as
  // skipped and not as passed.
  int made = 0;
  for (const Output& output : {Output{BBSAD_COM, "BBSAD.COM"}, Output{BBSAD_PAGE_BUILT, "bbsad.html"}}) {
    // An empty path means the build has no such output; a path may also be set with nothing built
    // there yet.
    if (output.built.empty() || !fs::exists(output.built)) continue;
    app_test::BinaryRun run = Run({"--logo", BBSAD_LOGO, "--pages", BBSAD_PAGES, "--end-screen",
                                   BBSAD_ENDSCREEN, "-o", Out(output.name)});
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;
    // Compared byte for byte, so the program run by hand and the build must agree completely.
    EXPECT_EQ(Read(Out(output.name)), Read(output.built)) << output.name;
    ++made;
  }
  if (made == 0) GTEST_SKIP() << "neither a DOS build nor a web page here";
}

TEST_F(BrandCommandLine, GivenPartsReplaceThoseOfTheBoardFile) {
  std::vector<std::string> arguments = Sources();
  arguments.insert(arguments.end(), {"-o", Out("board.bbs")});
  ASSERT_EQ(Run(arguments).exitStatus, 0);
  // Only the pages are given again. The end screen checked below can come from nowhere but the
  // board file.
  std::string other = Put("other.txt", BytesOf("Another board\n"));
  app_test::BinaryRun run = Run({"--board", Out("board.bbs"), "--pages", other, "-o", Out("new.bbs")});
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  tools::Board board = tools::DecodeBoardFile(Read(Out("new.bbs"))).value();
  EXPECT_EQ(board.textPages, tools::CompileTextPages(BytesOf("Another board\n")).value());
  EXPECT_EQ(board.endScreen, test::SampleEndScreen());
}

// Art taller than the screen, shown from row 5 with iCE colours: the
// tool's own import with those options, and its notes on standard error.
TEST_F(BrandCommandLine, EndScreenOptionsAreTheToolsOwn) {
  std::string art;
  // Forty numbered rows, more than a screen holds, so the import has rows to leave out. Bold text
  // on a coloured background gives every row attributes as well as characters.
  for (int row = 0; row < 40; ++row) art += "\x1b[1;45mrow " + std::to_string(row) + "\r\n";
  std::string tall = Put("tall.ans", BytesOf(art));
  app_test::BinaryRun run =
      Run({"--end-screen", tall, "--end-screen-rows", "5", "--end-screen-ice", "-o", Out("tall.bbs")});
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  tools::EndScreenOptions options;
  options.firstRow = 5;
  options.iceColours = true;
  tools::ImportedScreen expected =
      tools::ImportEndScreen(BytesOf(art), tools::ScreenFormat::Ans, options).value();
  tools::Board board = tools::DecodeBoardFile(Read(Out("tall.bbs"))).value();
  EXPECT_EQ(board.endScreen, expected.cells);
  EXPECT_TRUE(board.iceColours);
  std::string notes;
  // Each note is printed on a line of its own after the path of the file it is about, in the order
  // the import returns them.
  for (const std::string& note : expected.notes) notes += tall + ": " + note + "\n";
  // Without this check, an import with no notes would match an empty standard error and the
  // comparison below would show nothing.
  EXPECT_FALSE(notes.empty()) << "the art's rows 22.. are left out, with a note";
  EXPECT_EQ(run.standardError, notes);

  app_test::BinaryRun alone = Run({"--end-screen-rows", "5", "-o", Out("x.bbs")});
  EXPECT_EQ(alone.exitStatus, 2) << "the row of which end screen?";
  EXPECT_FALSE(fs::exists(Out("x.bbs")));
}

// A photograph with the picture tool's options: its own import, fitted to
// BBSAD.COM's room, and its account of what it made.
TEST_F(BrandCommandLine, LogoOptionsAreTheToolsOwn) {
  std::string photo =
      Put("photo.jpg", test::JpegOf(test::PhotoLikePicture(800, 600, 7), test::JpegKind::Progressive));
  app_test::BinaryRun run = Run({"--logo", photo, "--logo-fill", "--logo-colours", "12", "-o", Out("p.bbs")});
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  tools::PictureOptions options;
  options.fit.scaling = tools::Scaling::Fill;
  options.colours = 12;
  // A board file gives the logo the block's whole room (BBSAD.EXE's).
  tools::ImportedPicture expected = tools::ImportPicture(Read(photo), options).value();
  EXPECT_EQ(tools::DecodeBoardFile(Read(Out("p.bbs"))).value().pictureBlock, expected.block);
  // rfind with position 0 finds the text only at the very start, so this is a prefix test: the
  // summary must come first, and more may follow it.
  EXPECT_EQ(run.standardOutput.rfind(photo + ": " + expected.summary + "\n", 0), 0u) << run.standardOutput;

  // Each entry is wrong by its combination or by its value: an option without the one it depends
  // on, two that exclude each other, or a value out of range or of the wrong form. All are faults
  // of the command line, hence status 2.
  for (const std::vector<std::string>& wrong : std::vector<std::vector<std::string>>{
           {"--logo", photo, "--logo-at", "1,2"},  // without --logo-no-scale
           {"--logo", photo, "--logo-no-scale", "--logo-at", "left"},
           {"--logo", photo, "--logo-colours", "249"},
           {"--logo", photo, "--logo-size", "700x100"},
           {"--logo", photo, "--logo-room", "dos"},
           {"--logo", photo, "--logo-no-scale", "--logo-size", "100x100"},
           {"--logo-fill"},  // without --logo
       }) {
    std::vector<std::string> arguments = wrong;
    arguments.insert(arguments.end(), {"-o", Out("w.bbs")});
    app_test::BinaryRun refused = Run(arguments);
    EXPECT_EQ(refused.exitStatus, 2) << wrong.back();
    EXPECT_EQ(refused.standardError.find('\n'), refused.standardError.size() - 1) << refused.standardError;
    EXPECT_FALSE(fs::exists(Out("w.bbs")));
  }
}

// --help and -h give the help text (whatever else is given), --version one
// line; neither writes a file.
TEST_F(BrandCommandLine, HelpAndVersionGoToStandardOutput) {
  app_test::BinaryRun help = Run({"--help"});
  EXPECT_EQ(help.exitStatus, 0);
  EXPECT_EQ(help.standardError, "");
  EXPECT_EQ(help.standardOutput.rfind("bbsad-brand - a board's own intro without a compiler\n", 0), 0u)
      << help.standardOutput;
  EXPECT_NE(help.standardOutput.find("  --logo FILE "), std::string::npos) << "the board options' lines";
  // The output option is ignored once help is asked for; the empty directory checked at the end
  // shows that x.bbs was not written.
  EXPECT_EQ(Run({"-h", "-o", Out("x.bbs")}).standardOutput, help.standardOutput);

  app_test::BinaryRun version = Run({"--version"});
  EXPECT_EQ(version.exitStatus, 0);
  EXPECT_EQ(version.standardError, "");
  EXPECT_EQ(version.standardOutput.rfind("bbsad-brand ", 0), 0u) << version.standardOutput;
  // The first newline is also the last character, so the text is one line. The prefix test above
  // has already shown that it is not empty.
  EXPECT_EQ(version.standardOutput.find('\n'), version.standardOutput.size() - 1) << version.standardOutput;
  EXPECT_EQ(app_test::TempDirectory::EntriesOf(out_), std::vector<std::string>{});
}

// The command line by bbsad's rules (host/command_line.h): a repeated
// option names both values, an empty path and a number out of range are
// refused with the option's name. The options bbsad shares get bbsad's own
// line, word for word after the program's name.
struct UsageFault {
  std::string name;
  std::vector<std::string> arguments;
  std::string problem;
  bool bbsadToo = true;  // the options are bbsad's as well
};

void PrintTo(const UsageFault& c, std::ostream* out) { *out << c.name; }

// Takes the fixture for its paths and output directory, and one UsageFault for each test.
class BrandUsageFaults : public BrandCommandLine, public testing::WithParamInterface<UsageFault> {};

TEST_P(BrandUsageFaults, OneLineAsBbsadGivesIt) {
  const UsageFault& c = GetParam();
  std::vector<std::string> arguments = c.arguments;
  // The cases about the output option bring their own. A second one here would add a repeated
  // option to the fault being tested.
  if (c.bbsadToo) arguments.insert(arguments.end(), {"-o", Out("x.bbs")});
  app_test::BinaryRun run = Run(arguments);
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_EQ(run.standardError, "bbsad-brand: " + c.problem + " (see bbsad-brand --help)\n");
  EXPECT_EQ(run.standardOutput, "");
  EXPECT_EQ(app_test::TempDirectory::EntriesOf(out_), std::vector<std::string>{});
  // Cases that are not bbsad's end here, as does every case when there is no bbsad to run.
  if (!c.bbsadToo || app_test::BbsadPath().empty()) return;
  std::vector<std::string> headless = c.arguments;
  // bbsad gets the same faulty options without an output path. Headless and limited to one frame,
  // it would neither need a window nor run on if it accepted them.
  headless.insert(headless.end(), {"--headless", "--frames", "1"});
  app_test::BinaryRun bbsad = app_test::RunBbsad(headless);
  EXPECT_EQ(bbsad.exitStatus, 2);
  EXPECT_EQ(bbsad.standardError, "bbsad: " + c.problem + " (see bbsad --help)\n");
}

// The numbers lie just outside their ranges: 0 and 249 for 1..248, -1 and 4194305 for 0..4194304.
// The 20-digit row is larger than a 64-bit integer can hold, so it must be refused rather than
// wrapped into range. A short -o is named in the messages by its long form, --output.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, BrandUsageFaults,
    testing::Values(
        UsageFault{"RepeatedLogo", {"--logo", "a.png", "--logo", "b.png"},
                   "--logo is given twice ('a.png', then 'b.png'): give it once"},
        UsageFault{"RepeatedBoard", {"--board", "a.bbs", "--pages", "p.txt", "--board", "b.bbs"},
                   "--board is given twice ('a.bbs', then 'b.bbs'): give it once"},
        UsageFault{"RepeatedOutput", {"-o", "a.bbs", "--output", "b.com"},
                   "--output is given twice ('a.bbs', then 'b.com'): give it once", false},
        UsageFault{"EmptyOutput", {"-o", ""}, "--output: an empty path", false},
        UsageFault{"EmptyOutputAfterEquals", {"--output="}, "--output: an empty path", false},
        UsageFault{"OutputWithoutValue", {"-o"}, "--output needs a value", false},
        UsageFault{"EmptyLogo", {"--logo", ""}, "--logo: an empty path"},
        UsageFault{"EmptyPagesAfterEquals", {"--pages="}, "--pages: an empty path"},
        UsageFault{"EmptyEndScreen", {"--end-screen", ""}, "--end-screen: an empty path"},
        UsageFault{"EmptyBoard", {"--board="}, "--board: an empty path"},
        UsageFault{"TooManyColours", {"--logo", "a.png", "--logo-colours", "249"},
                   "--logo-colours: expects a whole number from 1 to 248, not '249'"},
        UsageFault{"NoColours", {"--logo", "a.png", "--logo-colours", "0"},
                   "--logo-colours: expects a whole number from 1 to 248, not '0'"},
        UsageFault{"NegativeRow", {"--end-screen", "s.ans", "--end-screen-rows", "-1"},
                   "--end-screen-rows: expects a whole number from 0 to 4194304, not '-1'"},
        UsageFault{"ColumnPastAnyArt", {"--end-screen", "s.ans", "--end-screen-columns", "4194305"},
                   "--end-screen-columns: expects a whole number from 0 to 4194304, not '4194305'"},
        UsageFault{"RowOf20Digits", {"--end-screen", "s.ans", "--end-screen-rows", "99999999999999999999"},
                   "--end-screen-rows: expects a whole number from 0 to 4194304, not '99999999999999999999'"}),
    [](const auto& tested) { return tested.param.name; });

// A photo that loses colours in BBSAD.COM's room: the note names this tool's own
// option and the size to give for 128 colours or more; given, it keeps them.
TEST_F(BrandCommandLine, ALogoThatLostColoursNamesTheSizeToGive) {
  if (!fs::exists(BBSAD_COM)) GTEST_SKIP() << "no DOS build here";
  // A grainy photo (a high-ISO shot), hard on the run-length coding.
  tools::RgbaPicture grainy = test::PhotoLikePicture(800, 600, 7);
  uint32_t noise = 12345;
  for (size_t i = 0; i < grainy.pixels.size(); ++i) {
    // Unsigned arithmetic wraps at 32 bits, so the sequence is the same on every machine and the
    // photo does not vary between runs.
    noise = noise * 1103515245u + 12345u;
    // Every fourth byte is the alpha channel and is left alone.
    if (i % 4 != 3) {
      // The top six bits give 0..63, less 32 a change of -32..31. The clamp keeps the sum within a
      // byte: 10 - 32 becomes 0, and 250 + 31 becomes 255.
      grainy.pixels[i] = static_cast<uint8_t>(std::clamp(grainy.pixels[i] + static_cast<int>(noise >> 26) - 32, 0, 255));
    }
  }
  std::string photo = Put("photo.jpg", test::JpegOf(grainy, test::JpegKind::Baseline, 95));
  app_test::BinaryRun run = Run({"--logo", photo, "--logo-colours", "200", "-o", Out("P.COM")});
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  const std::string note = "did not fit; --logo-size ";
  size_t at = run.standardOutput.find(note);
  // Must stop the test here: adding to npos below would wrap round to a position near the start of
  // the text.
  ASSERT_NE(at, std::string::npos) << run.standardOutput;
  at += note.size();
  // The text --logo-size does not contain --size with both its dashes, so this finds only an
  // option that bbsad-brand does not call by that name.
  EXPECT_EQ(run.standardOutput.find("--size"), std::string::npos) << run.standardOutput;
  // The size is what stands between the note and the next space. It is used as printed for the
  // second run, which proves that the advice works.
  std::string size = run.standardOutput.substr(at, run.standardOutput.find(' ', at) - at);
  EXPECT_NE(run.standardOutput.find(size + " keeps 128 or more; in P.EXE it keeps 200 colours)"), std::string::npos)
      << run.standardOutput;
  app_test::BinaryRun smaller =
      Run({"--logo", photo, "--logo-colours", "200", "--logo-size", size, "-o", Out("S.COM")});
  ASSERT_EQ(smaller.exitStatus, 0) << smaller.standardError;
  size_t colours = smaller.standardOutput.find(" colours");
  ASSERT_NE(colours, std::string::npos);
  // Steps back from " colours" to the space before the number: in "has 132 colours" this leaves
  // "132". With no space before it, npos + 1 is 0 and the number starts the text.
  size_t start = smaller.standardOutput.rfind(' ', colours - 1) + 1;
  EXPECT_GE(std::stoi(smaller.standardOutput.substr(start, colours - start)), 128) << smaller.standardOutput;
}

// --logo-room com fits a board file's logo to the .COM's room, as -o X.COM does.
TEST_F(BrandCommandLine, ALogoRoomOfComFitsTheComsRoom) {
  if (std::string(BBSAD_COM_IMAGE_BUILT).empty()) GTEST_SKIP() << "no DOS build here";
  std::string photo = Put("photo.jpg", test::JpegOf(test::PhotoLikePicture(800, 600, 7), test::JpegKind::Baseline));
  app_test::BinaryRun run = Run({"--logo", photo, "--logo-room", "com", "-o", Out("c.bbs")});
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  tools::PictureOptions options;
  // The room is read from the built image and not written here as a number, so the test follows
  // the program as its size changes.
  options.dosRoom = tools::PictureRoomOfComImageFile(BBSAD_COM_IMAGE_BUILT).value();
  EXPECT_EQ(tools::DecodeBoardFile(Read(Out("c.bbs"))).value().pictureBlock,
            tools::ImportPicture(Read(photo), options).value().block);
  app_test::BinaryRun whole = Run({"--logo", photo, "-o", Out("w.bbs")});
  ASSERT_EQ(whole.exitStatus, 0) << whole.standardError;
  // The same photo without the option must exceed the .COM's room. Otherwise the comparison above
  // could hold even if --logo-room did nothing.
  EXPECT_GT(tools::DecodeBoardFile(Read(Out("w.bbs"))).value().pictureBlock.size(), options.dosRoom.value());
}

// The page holds a board whose picture block has its whole room.
TEST_F(BrandCommandLine, APageHoldsAFullBlock) {
  if (std::string(BBSAD_PAGE_BUILT).empty()) GTEST_SKIP() << "no web page here";
  tools::Board board = brand_test::SampleBoard();
  // Fills the block up to exactly its capacity. The board is placed directly, without going
  // through the picture encoder, because the length is what is tested here.
  board.pictureBlock.resize(PictureBlockCapacity, 0xC1);
  std::string image = std::string(
      [] {
        // The page image is looked for in the directory that holds the .COM image. It is text, so
        // it is passed on as a string.
        Bytes bytes = Read((fs::path(BBSAD_COM_IMAGE).parent_path() / "bbsad-page.html").string());
        return std::string(bytes.begin(), bytes.end());
      }());
  tools::Result<std::string> page = tools::PlaceBoardInPageImage(image, board);
  EXPECT_TRUE(page.ok()) << page.problem().rule;
}

TEST_F(BrandCommandLine, AMissingImageIsNamedWithHowToGetIt) {
  fs::create_directories(folder_ / "bin");
  // The program looks for its images relative to its own place, so a copy in a new bin directory
  // finds none, whatever the build has made.
  fs::copy_file(Brand, folder_ / "bin" / "bbsad-brand");
  // Folds any ".." in the joined path, since the message is compared as text and must name the
  // directory in the same form.
  const fs::path images = (folder_ / "bin" / BBSAD_IMAGES_FROM_BIN).lexically_normal();
  struct Case {
    std::string output;
    std::string line;
  };
  for (const Case& c : {
           Case{"X.COM", "bbsad-brand: no DOS program image at " + (images / "bbsad-com.image").string() +
                             ": this bbsad-brand was built where g++ -m16 cannot build real-mode code; "
                             "build bbsad where it can (Debian's g++ does) to make .COM files"},
           Case{"x.html", "bbsad-brand: no web page image at " + (images / "bbsad-page.html").string() +
                              ": this bbsad-brand was built without emscripten; build bbsad where emcc is "
                              "installed (./scripts/install-deps --test installs Debian's emscripten) to "
                              "make pages"},
       }) {
    app_test::BinaryRun run = Run({"-o", Out(c.output)}, (folder_ / "bin" / "bbsad-brand").string());
    // Status 1, not 2: the command line is correct, but something it needs is absent.
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.standardError, c.line + "\n");
  }
  EXPECT_EQ(app_test::TempDirectory::EntriesOf(out_), std::vector<std::string>{});
}

// Every file bbsad-brand reads (each content file, the board file) is an
// input that the output may not be, by any name or link: refused with one
// line before anything is read or written, and the input stays as it was.
TEST_F(BrandCommandLine, AnOutputThatIsAnInputIsRefusedAndTheInputKept) {
  const std::pair<std::string, Bytes> inputs[] = {
      {"--logo", Read(logo_)},
      {"--pages", Read(pages_)},
      {"--end-screen", Read(screen_)},
      {"--board", tools::EncodeBoardFile(brand_test::SampleBoard())},
  };
  for (const auto& [option, bytes] : inputs) {
    // Each input takes the same name, ending in .bbs whatever it holds, because the output's name
    // must have an ending the program accepts. The refusal is then about the file being the same
    // and not about its name.
    const fs::path input = out_ / "in.bbs";
    Write(input, bytes);
    // The directory has to exist for the path through "sub/.." below to lead back to the input.
    fs::create_directory(out_ / "sub");
    fs::create_hard_link(input, out_ / "hard.bbs");
    fs::create_symlink(input, out_ / "soft.bbs");
    // Four ways to reach one file: its own path, a detour through a subdirectory, a hard link and
    // a symbolic link. Comparing the paths as text would catch only the first.
    for (const fs::path& output : {input, out_ / "sub" / ".." / "in.bbs", out_ / "hard.bbs", out_ / "soft.bbs"}) {
      SCOPED_TRACE(option + " -o " + output.string());
      app_test::BinaryRun run = Run({option, input.string(), "-o", output.string()});
      EXPECT_EQ(run.exitStatus, 1);
      EXPECT_EQ(run.standardError, output.string() + ": is the same file as the input " + input.string() +
                                       "; give the output another path\n");
      EXPECT_EQ(run.standardOutput, "");
      EXPECT_EQ(Read(input), bytes);
      // An output moved into place over the link would leave an ordinary file here while the input
      // itself stayed unchanged, so the contents alone do not show it.
      EXPECT_TRUE(fs::is_symlink(out_ / "soft.bbs"));
    }
    EXPECT_EQ(app_test::TempDirectory::EntriesOf(out_),
              (std::vector<std::string>{"hard.bbs", "in.bbs", "soft.bbs", "sub"}));
    // Cleared for the next option, since creating a link fails when its name is taken. Removing
    // soft.bbs takes away the link itself, even though the file it points to has already gone.
    for (const char* name : {"in.bbs", "hard.bbs", "soft.bbs", "sub"}) fs::remove(out_ / name);
  }
}

// Arguments and message are functions of the fixture because the table is built before any test
// runs, when the temporary paths do not exist yet.
struct Refusal {
  std::string name;
  std::function<std::vector<std::string>(BrandCommandLine&)> arguments;
  std::function<std::string(BrandCommandLine&)> line;
  // 1 is for a file that is refused; cases about the output's name set 2.
  int status = 1;
};

void PrintTo(const Refusal& c, std::ostream* out) { *out << c.name; }

class BrandRefusals : public BrandCommandLine, public testing::WithParamInterface<Refusal> {};

TEST_P(BrandRefusals, OneLineAndNothingWritten) {
  const Refusal& c = GetParam();
  // The case's name decides this: one with "Com" in it, in that spelling, needs the DOS build. A
  // new case that depends on the .COM image must be named accordingly.
  if (c.name.find("Com") != std::string::npos && !fs::exists(BBSAD_COM)) {
    GTEST_SKIP() << "no DOS build here";
  }
  // The arguments come first because building them also writes the case's input file with Put.
  app_test::BinaryRun run = Run(c.arguments(*this));
  EXPECT_EQ(run.exitStatus, c.status);
  EXPECT_EQ(run.standardError, c.line(*this) + "\n");
  EXPECT_EQ(run.standardOutput, "");
  EXPECT_EQ(app_test::TempDirectory::EntriesOf(out_), std::vector<std::string>{})
      << "no output and no temporary";
}

// Cuts 100 bytes off the end, leaving the header whole, so the reader can still say how long the
// file should be. The expected message adds the same 100 back; change both together.
Bytes TruncatedBoard() {
  Bytes file = tools::EncodeBoardFile(brand_test::SampleBoard());
  file.resize(file.size() - 100);
  return file;
}

INSTANTIATE_TEST_SUITE_P(
    Brand, BrandRefusals,
    testing::Values(
        Refusal{"TruncatedBoardFile",
                [](BrandCommandLine& fixture) {
                  return std::vector<std::string>{"--board", fixture.Put("cut.bbs", TruncatedBoard()), "-o",
                                                  fixture.Out("x.bbs")};
                },
                [](BrandCommandLine& fixture) {
                  size_t whole = TruncatedBoard().size() + 100;
                  return (fixture.folder_ / "cut.bbs").string() + ": truncated: " +
                         tools::Grouped(whole - 100) + " of its " + tools::Grouped(whole) + " bytes";
                }},
        Refusal{"NotABoardFile",
                [](BrandCommandLine& fixture) {
                  // A PNG that is sound in itself, given where a board file belongs: it fails on
                  // its first bytes.
                  return std::vector<std::string>{"--board", fixture.logo_, "-o", fixture.Out("X.COM")};
                },
                [](BrandCommandLine& fixture) {
                  return fixture.logo_ + ": is not a board file (it does not begin with the board file's magic)";
                }},
        Refusal{"BadPagesFile",
                [](BrandCommandLine& fixture) {
                  // The literal is split because a hex escape takes in every hex digit that
                  // follows: written as one, "\x01b" would be a single character. The bad byte is
                  // the second of the first line, hence 1:2 in the message.
                  return std::vector<std::string>{"--pages", fixture.Put("p.txt", BytesOf("a\x01" "b\n")), "-o",
                                                  fixture.Out("x.bbs")};
                },
                [](BrandCommandLine& fixture) {
                  return (fixture.folder_ / "p.txt").string() +
                         ":1:2: character 01h" + NotOnPages;
                }},
        Refusal{"MissingLogo",
                [](BrandCommandLine& fixture) {
                  // Nothing creates this file, so the line carries the system's own text for a
                  // missing file.
                  return std::vector<std::string>{"--logo", (fixture.folder_ / "none.png").string(), "-o",
                                                  fixture.Out("x.bbs")};
                },
                [](BrandCommandLine& fixture) {
                  return (fixture.folder_ / "none.png").string() + ": cannot read: No such file or directory";
                }},
        Refusal{"OverBudgetCom",
                [](BrandCommandLine& fixture) {
                  // Given as a board file because a logo file would be fitted to the room and
                  // would not overflow.
                  return std::vector<std::string>{"--board", fixture.Put("big.bbs", OversizedBoardFile()), "-o",
                                                  fixture.Out("BIG.COM")};
                },
                [](BrandCommandLine& fixture) {
                  // The figures are the program image's (tools/board/com_image.h tests them).
                  tools::Board board = tools::DecodeBoardFile(OversizedBoardFile()).value();
                  // Places the same board in the same image here and takes the problem's text from
                  // that, as the figures change with the size of the program image.
                  tools::ComImage image = tools::ReadComImage(Read(BBSAD_COM_IMAGE)).value();
                  return fixture.Out("BIG.COM") + ": " +
                         tools::PlaceBoardInComImage(image, board).problem().rule;
                }},
        Refusal{"ComNameNotEightThree",
                [](BrandCommandLine& fixture) {
                  // Thirteen letters before the dot, where DOS allows eight.
                  return std::vector<std::string>{"-o", fixture.Out("MyBoardAdvert.com")};
                },
                [](BrandCommandLine& fixture) {
                  return "bbsad-brand: " + fixture.Out("MyBoardAdvert.com") +
                         ": is not a DOS program name: at most 8 letters, digits or !#$%&'()-@^_`{}~, a dot and "
                         "an extension of at most 3 (such as MYBOARD.COM)";
                },
                2},
        Refusal{"ComNameOfADevice",
                [](BrandCommandLine& fixture) { return std::vector<std::string>{"-o", fixture.Out("nul.com")}; },
                [](BrandCommandLine& fixture) {
                  // The device name is refused even with an extension and in lower case, and the
                  // message repeats it as it was typed.
                  return "bbsad-brand: " + fixture.Out("nul.com") +
                         ": is not a DOS program name: nul is a DOS device, which DOS opens instead of the file";
                },
                2},
        Refusal{"UnknownOutputKind",
                [](BrandCommandLine& fixture) {
                  return std::vector<std::string>{"-o", fixture.Out("board.zip")};
                },
                [](BrandCommandLine& fixture) {
                  return "bbsad-brand: " + fixture.Out("board.zip") +
                         ": the output must end in .bbs, .com, .exe or .html (see bbsad-brand --help)";
                },
                2}),
    [](const auto& tested) { return tested.param.name; });

}  // namespace
