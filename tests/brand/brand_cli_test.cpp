// bbsad-brand as a sysop runs it: from the three files or a board file to a
// board file or BBSAD.COM, with no compiler on the PATH; one line and no
// output for every file it refuses and for content that does not fit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "tests/app/run_binary.h"
#include "tests/app/temp_directory.h"
#include "tests/brand/sample_board.h"
#include "tests/tools/picture_files.h"
#include "tests/tools/png_writer.h"
#include "tests/tools/sample_content.h"
#include "tools/board/board_file.h"
#include "tools/board/com_image.h"
#include "tools/art/end_screen.h"
#include "tools/common/figures.h"
#include "tools/picture/block.h"
#include "tools/picture/encoder.h"
#include "tools/picture/import.h"
#include "tools/pages/text_pages.h"

namespace {

const std::string NotOnPages = " is not a character of the pages (printable ASCII 20h..7Eh, or code page 437 80h..FFh)";

namespace fs = std::filesystem;
using tools::Bytes;

const std::string Brand = BBSAD_BRAND_TOOL;

Bytes Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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
  std::mt19937 noise(7);
  for (int y = 0; y < 70; ++y) {
    for (int x = 0; x < tools::PictureWidth; ++x) {
      picture.at(x, y) = static_cast<uint8_t>(1 + noise() % 120);
    }
  }
  tools::Board board = brand_test::SampleBoard();
  board.pictureBlock = tools::EncodePictureBlock(picture).value();
  return tools::EncodeBoardFile(board);
}

class BrandCommandLine : public testing::Test {
 public:
  void SetUp() override {
    logo_ = Put("logo.png", test::PngOfPicture(brand_test::SampleLogo()));
    pages_ = Put("pages.txt", BytesOf(test::SamplePagesText()));
    screen_ = Put("screen.bin", test::SampleEndScreen());
    fs::create_directory(out_);
  }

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
    options.environment["PATH"] = (folder_ / "empty-path").string();
    return app_test::RunProgram(arguments, options);
  }

  app_test::TempDirectory folder_;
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
  EXPECT_EQ(board.value().pictureBlock, tools::BuildPictureBlock(Read(logo_)).value());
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
  int made = 0;
  for (const Output& output : {Output{BBSAD_COM, "BBSAD.COM"}, Output{BBSAD_PAGE_BUILT, "bbsad.html"}}) {
    if (output.built.empty() || !fs::exists(output.built)) continue;
    app_test::BinaryRun run = Run({"--logo", BBSAD_LOGO, "--pages", BBSAD_PAGES, "--end-screen",
                                   BBSAD_ENDSCREEN, "-o", Out(output.name)});
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_EQ(Read(Out(output.name)), Read(output.built)) << output.name;
    ++made;
  }
  if (made == 0) GTEST_SKIP() << "neither a DOS build nor a web page here";
}

TEST_F(BrandCommandLine, GivenPartsReplaceThoseOfTheBoardFile) {
  std::vector<std::string> arguments = Sources();
  arguments.insert(arguments.end(), {"-o", Out("board.bbs")});
  ASSERT_EQ(Run(arguments).exitStatus, 0);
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
  for (const std::string& note : expected.notes) notes += tall + ": " + note + "\n";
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
  if (std::string(BBSAD_COM_IMAGE_BUILT) != "") {
    options.dosRoom = tools::PictureRoomOfComImageFile(BBSAD_COM_IMAGE_BUILT).value();
  }
  tools::ImportedPicture expected = tools::ImportPicture(Read(photo), options).value();
  EXPECT_EQ(tools::DecodeBoardFile(Read(Out("p.bbs"))).value().pictureBlock, expected.block);
  EXPECT_EQ(run.standardOutput.rfind(photo + ": " + expected.summary + "\n", 0), 0u) << run.standardOutput;

  for (const std::vector<std::string>& wrong : std::vector<std::vector<std::string>>{
           {"--logo", photo, "--logo-at", "1,2"},  // without --logo-no-scale
           {"--logo", photo, "--logo-no-scale", "--logo-at", "left"},
           {"--logo", photo, "--logo-colours", "249"},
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

TEST_F(BrandCommandLine, AMissingImageIsNamedWithHowToGetIt) {
  fs::create_directories(folder_ / "bin");
  fs::copy_file(Brand, folder_ / "bin" / "bbsad-brand");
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
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.standardError, c.line + "\n");
  }
  EXPECT_EQ(app_test::TempDirectory::EntriesOf(out_), std::vector<std::string>{});
}

struct Refusal {
  std::string name;
  std::function<std::vector<std::string>(BrandCommandLine&)> arguments;
  std::function<std::string(BrandCommandLine&)> line;
  int status = 1;
};

void PrintTo(const Refusal& c, std::ostream* out) { *out << c.name; }

class BrandRefusals : public BrandCommandLine, public testing::WithParamInterface<Refusal> {};

TEST_P(BrandRefusals, OneLineAndNothingWritten) {
  const Refusal& c = GetParam();
  if (c.name.find("Com") != std::string::npos && !fs::exists(BBSAD_COM)) {
    GTEST_SKIP() << "no DOS build here";
  }
  app_test::BinaryRun run = Run(c.arguments(*this));
  EXPECT_EQ(run.exitStatus, c.status);
  EXPECT_EQ(run.standardError, c.line(*this) + "\n");
  EXPECT_EQ(run.standardOutput, "");
  EXPECT_EQ(app_test::TempDirectory::EntriesOf(out_), std::vector<std::string>{})
      << "no output and no temporary";
}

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
                  return std::vector<std::string>{"--board", fixture.logo_, "-o", fixture.Out("X.COM")};
                },
                [](BrandCommandLine& fixture) {
                  return fixture.logo_ + ": is not a board file (it does not begin with the board file's magic)";
                }},
        Refusal{"BadPagesFile",
                [](BrandCommandLine& fixture) {
                  return std::vector<std::string>{"--pages", fixture.Put("p.txt", BytesOf("a\x01" "b\n")), "-o",
                                                  fixture.Out("x.bbs")};
                },
                [](BrandCommandLine& fixture) {
                  return (fixture.folder_ / "p.txt").string() +
                         ":1:2: character 01h" + NotOnPages;
                }},
        Refusal{"MissingLogo",
                [](BrandCommandLine& fixture) {
                  return std::vector<std::string>{"--logo", (fixture.folder_ / "none.png").string(), "-o",
                                                  fixture.Out("x.bbs")};
                },
                [](BrandCommandLine& fixture) {
                  return (fixture.folder_ / "none.png").string() + ": cannot read: No such file or directory";
                }},
        Refusal{"OverBudgetCom",
                [](BrandCommandLine& fixture) {
                  return std::vector<std::string>{"--board", fixture.Put("big.bbs", OversizedBoardFile()), "-o",
                                                  fixture.Out("BIG.COM")};
                },
                [](BrandCommandLine& fixture) {
                  // The figures are the program image's (tools/board/com_image.h tests them).
                  tools::Board board = tools::DecodeBoardFile(OversizedBoardFile()).value();
                  tools::ComImage image = tools::ReadComImage(Read(BBSAD_COM_IMAGE)).value();
                  return fixture.Out("BIG.COM") + ": " +
                         tools::PlaceBoardInComImage(image, board).problem().rule;
                }},
        Refusal{"UnknownOutputKind",
                [](BrandCommandLine& fixture) {
                  return std::vector<std::string>{"-o", fixture.Out("board.zip")};
                },
                [](BrandCommandLine& fixture) {
                  return "bbsad-brand: " + fixture.Out("board.zip") +
                         ": the output must end in .bbs, .com or .html (see bbsad-brand --help)";
                },
                2}),
    [](const auto& tested) { return tested.param.name; });

}  // namespace
