// The content tools given broken, wrong, truncated and oversized files, and
// outputs that cannot be written. Every case ends with exit status 1, one
// line on standard error (the path, the place, the rule), nothing on
// standard output, and no output file nor temporary left behind.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "tests/faults/scratch_folder.h"
#include "tests/tools/png_writer.h"
#include "tests/tools/sample_content.h"
#include "tests/tools/tool_run.h"
#include "tools/picture_rules.h"

namespace {

namespace fs = std::filesystem;
using tools::Bytes;

using test::EmbedTool;
using test::EndScreenTool;
using test::PagesTool;
using test::PictureTool;

Bytes BytesOf(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

Bytes Logo() {
  return test::PngOfPicture(test::SamplePicture());
}

Bytes Cut(Bytes bytes, size_t size) {
  bytes.resize(size);
  return bytes;
}

// A PNG of the given shape, its pixels all 0, with the sample's palette.
Bytes Png(int width, int height, int colourType, int bitDepth) {
  test::PngLayout layout;
  layout.width = width;
  layout.height = height;
  layout.colourType = colourType;
  layout.bitDepth = bitDepth;
  if (colourType == 3) {
    layout.palette = test::WidenedPalette(test::SamplePicture().palette);
    layout.palette.resize(size_t{1} << std::min(bitDepth, 8));
  }
  return test::WritePng(layout);
}

// The sample logo with one 8-bit PLTE component replaced.
Bytes LogoWithPlteComponent(int entry, int component, uint8_t eight) {
  test::PngLayout layout;
  layout.palette = test::WidenedPalette(test::SamplePicture().palette);
  layout.palette[static_cast<size_t>(entry)][static_cast<size_t>(component)] = eight;
  layout.rows = test::SamplePicture().pixels;
  return test::WritePng(layout);
}

Bytes LogoWithEntry(int entry, std::array<uint8_t, 3> colour) {
  tools::IndexedPicture picture = test::SamplePicture();
  std::copy(colour.begin(), colour.end(), picture.palette.begin() + 3 * entry);
  return test::PngOfPicture(picture);
}

Bytes LogoWithPixel(int x, int y, uint8_t index) {
  tools::IndexedPicture picture = test::SamplePicture();
  picture.at(x, y) = index;
  return test::PngOfPicture(picture);
}

// Noise above the text band: no run to code, far more than 65,535 bytes.
Bytes NoisyLogo() {
  tools::IndexedPicture picture = test::SamplePicture();
  std::mt19937 noise(7);
  for (int y = 0; y < tools::TextBandTop; ++y) {
    for (int x = 0; x < tools::PictureWidth; ++x) {
      picture.at(x, y) = static_cast<uint8_t>(noise());
    }
  }
  return test::PngOfPicture(picture);
}

std::string Lines(int count, const std::string& line = "line") {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += line + "\n";
  }
  return text;
}

std::string PagesWithLine(int number, const std::string& line) {
  std::string text;
  for (int i = 1; i <= 21; ++i) {
    text += (i == number ? line : "line") + "\n";
  }
  return text;
}

Bytes ScreenWithCell(int row, int column, uint8_t character, uint8_t attribute) {
  Bytes screen = test::SampleEndScreen();
  test::PutCell(screen, row, column, character, attribute);
  return screen;
}

// A SAUCE record after `body`, counting `comments` comment lines.
Bytes WithSauce(Bytes body, uint8_t comments) {
  body.push_back(0x1A);
  Bytes record(128, 0);
  std::string id = "SAUCE00";
  std::copy(id.begin(), id.end(), record.begin());
  record[104] = comments;
  body.insert(body.end(), record.begin(), record.end());
  return body;
}

// A scratch tree per test: in/ for inputs, out/ for outputs, log/ for the
// tools' standard output and error.
class ToolFaults : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"in", "out", "log"}) {
      fs::create_directory(scratch_ / folder);
    }
  }

  std::string Input(const std::string& name, const Bytes& bytes) {
    fs::path path = scratch_ / "in" / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }
  fs::path Out() const { return scratch_ / "out"; }
  test::ToolRun Run(const std::string& tool, const std::vector<std::string>& arguments) {
    return test::RunTool(tool, arguments, (scratch_ / "log").string());
  }
  std::vector<std::string> OutputEntries() const { return faults::ScratchFolder::EntriesBelow(Out()); }

  // The refusal every fault must give: status 1, exactly `line` on standard
  // error, nothing else.
  static void ExpectRefusal(const test::ToolRun& run, const std::string& line) {
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, line + "\n");
    EXPECT_EQ(run.out, "");
  }

  faults::ScratchFolder scratch_;
};

struct FileFault {
  std::string name;
  std::string tool;
  std::string file;     // the input's name: the end-screen tool goes by its extension
  Bytes bytes;
  std::string message;  // what follows the input's path
};

void PrintTo(const FileFault& fault, std::ostream* out) { *out << fault.name; }

class ToolFileFaults : public ToolFaults, public testing::WithParamInterface<FileFault> {};

TEST_P(ToolFileFaults, OneLineAndNoOutput) {
  const FileFault& fault = GetParam();
  std::string input = Input(fault.file, fault.bytes);
  test::ToolRun run = Run(fault.tool, {input, (Out() / "result").string()});
  ExpectRefusal(run, input + fault.message);
  EXPECT_EQ(OutputEntries(), std::vector<std::string>{}) << "no output and no temporary";
}

const std::string Widened = ", not a 6-bit value widened to 8 bits (v << 2 | v >> 4; ";
const std::string BandRule = ", must be 0: the text pages are drawn over rows 172..199, columns 156..475";
const std::string BinSize = ", must be 4000 (80 x 25 cells of character and attribute)";

INSTANTIATE_TEST_SUITE_P(
    Picture, ToolFileFaults,
    testing::Values(
        FileFault{"Empty", PictureTool, "logo.png", {}, ": not a PNG file"},
        FileFault{"Gif", PictureTool, "logo.png", BytesOf("GIF89a\x02\x00\x02\x00"), ": not a PNG file"},
        FileFault{"JustTheSignature", PictureTool, "logo.png", Cut(Logo(), 8),
                  ": not a readable PNG file: the file ends early"},
        FileFault{"CutInTheHeader", PictureTool, "logo.png", Cut(Logo(), 20),
                  ": not a readable PNG file: the file ends early"},
        FileFault{"CutInThePixels", PictureTool, "logo.png", Cut(Logo(), Logo().size() / 2),
                  ": not a readable PNG file: the file ends early"},
        FileFault{"Wider", PictureTool, "logo.png", Png(641, 200, 3, 8),
                  ": image is 641 x 200 pixels, must be 640 x 200"},
        FileFault{"Taller", PictureTool, "logo.png", Png(640, 201, 3, 8),
                  ": image is 640 x 201 pixels, must be 640 x 200"},
        FileFault{"ModeThirteenSize", PictureTool, "logo.png", Png(320, 200, 3, 8),
                  ": image is 320 x 200 pixels, must be 640 x 200"},
        FileFault{"Truecolour", PictureTool, "logo.png", Png(640, 200, 2, 8),
                  ": colour type is 2 (truecolour), must be 3 (indexed colour)"},
        FileFault{"TruecolourAlpha", PictureTool, "logo.png", Png(640, 200, 6, 8),
                  ": colour type is 6 (truecolour with alpha), must be 3 (indexed colour)"},
        FileFault{"Greyscale", PictureTool, "logo.png", Png(640, 200, 0, 8),
                  ": colour type is 0 (greyscale), must be 3 (indexed colour)"},
        FileFault{"FourBitIndexed", PictureTool, "logo.png", Png(640, 200, 3, 4), ": bit depth is 4, must be 8"},
        FileFault{"ComponentOf66", PictureTool, "logo.png", LogoWithPlteComponent(100, 0, 66),
                  ": palette entry 100 red is 66" + Widened + "16 widens to 65)"},
        FileFault{"ComponentOf255Shifted", PictureTool, "logo.png", LogoWithPlteComponent(7, 2, 252),
                  ": palette entry 7 blue is 252" + Widened + "63 widens to 255)"},
        FileFault{"ComponentOf1", PictureTool, "logo.png", LogoWithPlteComponent(1, 1, 1),
                  ": palette entry 1 green is 1" + Widened + "0 widens to 0)"},
        FileFault{"BackgroundChanged", PictureTool, "logo.png", LogoWithEntry(0, {0, 0, 1}),
                  ": palette entry 0 is (0,0,1), must be (0,0,0)"},
        FileFault{"GlyphRowChanged", PictureTool, "logo.png", LogoWithEntry(64, {10, 14, 46}),
                  ": palette entry 64 is (10,14,46), must be (10,14,47)"},
        FileFault{"StarChanged", PictureTool, "logo.png", LogoWithEntry(253, {37, 36, 37}),
                  ": palette entry 253 is (37,36,37), must be (37,37,37)"},
        FileFault{"WhiteChanged", PictureTool, "logo.png", LogoWithEntry(255, {63, 63, 62}),
                  ": palette entry 255 is (63,63,62), must be (63,63,63)"},
        FileFault{"BandTopLeft", PictureTool, "logo.png", LogoWithPixel(156, 172, 1),
                  ":pixel 156,172: is 1" + BandRule},
        FileFault{"BandBottomRight", PictureTool, "logo.png", LogoWithPixel(475, 199, 255),
                  ":pixel 475,199: is 255" + BandRule},
        FileFault{"BlockTooLarge", PictureTool, "logo.png", NoisyLogo(),
                  ": picture block would be 138397 bytes, at most 65535: use longer stretches of one colour"}),
    [](const auto& tested) { return tested.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Pages, ToolFileFaults,
    testing::Values(
        FileFault{"Empty", PagesTool, "pages.txt", {}, ": has 0 lines, must have exactly 21 (seven pages of three lines)"},
        FileFault{"TwentyLines", PagesTool, "pages.txt", BytesOf(Lines(20)),
                  ": has 20 lines, must have exactly 21 (seven pages of three lines)"},
        FileFault{"TwentyTwoLines", PagesTool, "pages.txt", BytesOf(Lines(22)),
                  ": has 22 lines, must have exactly 21 (seven pages of three lines)"},
        FileFault{"CutMidLine", PagesTool, "pages.txt", Cut(BytesOf(Lines(21)), 52),
                  ": has 11 lines, must have exactly 21 (seven pages of three lines)"},
        FileFault{"FortyKilobytes", PagesTool, "pages.txt", BytesOf(Lines(3000, "a line of text")),
                  ": has 3000 lines, must have exactly 21 (seven pages of three lines)"},
        FileFault{"AMegabyte", PagesTool, "pages.txt", BytesOf(Lines(200000, "a line of text")),
                  ": is 3000000 bytes; a pages file is at most 65536 bytes (64 KiB)"},
        FileFault{"LineOf41", PagesTool, "pages.txt", BytesOf(PagesWithLine(4, std::string(41, 'm'))),
                  ":4: line has 41 characters, at most 40"},
        FileFault{"LineOf4000", PagesTool, "pages.txt", BytesOf(PagesWithLine(21, std::string(4000, 'm'))),
                  ":21: line has 4000 characters, at most 40"},
        FileFault{"Tab", PagesTool, "pages.txt", BytesOf(PagesWithLine(7, "Open 24 h a\tday")),
                  ":7:12: character 09h is not printable ASCII (20h..7Eh)"},
        FileFault{"Delete", PagesTool, "pages.txt", BytesOf(PagesWithLine(1, "abc\x7F")),
                  ":1:4: character 7Fh is not printable ASCII (20h..7Eh)"},
        FileFault{"Latin1", PagesTool, "pages.txt", BytesOf(PagesWithLine(2, "caf\xE9")),
                  ":2:4: character E9h is not printable ASCII (20h..7Eh)"},
        FileFault{"Utf8", PagesTool, "pages.txt", BytesOf(PagesWithLine(3, "caf\xC3\xA9")),
                  ":3:4: character C3h is not printable ASCII (20h..7Eh)"},
        FileFault{"Nul", PagesTool, "pages.txt", BytesOf(PagesWithLine(9, std::string("a\0b", 3))),
                  ":9:2: character 00h is not printable ASCII (20h..7Eh)"},
        FileFault{"CarriageReturnInside", PagesTool, "pages.txt", BytesOf(PagesWithLine(5, "a\rb")),
                  ":5:2: character 0Dh is not printable ASCII (20h..7Eh)"}),
    [](const auto& tested) { return tested.param.name; });

INSTANTIATE_TEST_SUITE_P(
    EndScreen, ToolFileFaults,
    testing::Values(
        FileFault{"BinEmpty", EndScreenTool, "screen.bin", {}, ": is 0 bytes" + BinSize},
        FileFault{"BinOneShort", EndScreenTool, "screen.bin", Cut(test::SampleEndScreen(), 3999),
                  ": is 3999 bytes" + BinSize},
        FileFault{"BinOneOver", EndScreenTool, "screen.bin", Cut(test::SampleEndScreen(), 4001),
                  ": is 4001 bytes" + BinSize},
        FileFault{"BinFiftyRows", EndScreenTool, "screen.BIN", Cut(test::SampleEndScreen(), 8000),
                  ": is 8000 bytes" + BinSize},
        FileFault{"BinShortBehindSauce", EndScreenTool, "screen.bin",
                  WithSauce(Cut(test::SampleEndScreen(), 3998), 0),
                  ": is 3998 bytes without its SAUCE record" + BinSize},
        FileFault{"BinSauceCommentsMissing", EndScreenTool, "screen.bin", WithSauce(test::SampleEndScreen(), 2),
                  ": SAUCE record counts 2 comment lines but no COMNT block of that size precedes it"},
        FileFault{"BinBlink", EndScreenTool, "screen.bin", ScreenWithCell(3, 7, 'x', 0x8F),
                  ":row 3, column 7: attribute 8Fh has the blink bit (80h) set"},
        FileFault{"BinBlinkInTheBlankRows", EndScreenTool, "screen.bin", ScreenWithCell(24, 79, ' ', 0x8F),
                  ":row 24, column 79: attribute 8Fh has the blink bit (80h) set"},
        FileFault{"BinRow22NotBlank", EndScreenTool, "screen.bin", ScreenWithCell(22, 0, 'x', 0x0F),
                  ":row 22, column 0: must be a space with attribute 0Fh"},
        FileFault{"BinRow24Grey", EndScreenTool, "screen.bin", ScreenWithCell(24, 40, ' ', 0x07),
                  ":row 24, column 40: must be a space with attribute 0Fh"},
        FileFault{"AnsBlink", EndScreenTool, "screen.ans", BytesOf("\x1b[5mhi"),
                  ":byte 0: escape sequence ESC[5m asks for blink (SGR 5), which the end screen may not use"},
        FileFault{"AnsBrightBackground", EndScreenTool, "screen.ans", BytesOf("\x1b[101mX"),
                  ":row 0, column 0: attribute C7h has the blink bit (80h) set"},
        FileFault{"AnsBelowTheScreen", EndScreenTool, "screen.ans", BytesOf(Lines(25, "x") + "y"),
                  ":byte 50: draws on row 25, below the last row 24 of the 80 x 25 screen"},
        FileFault{"AnsIntoTheBlankRows", EndScreenTool, "screen.ans", BytesOf("\x1b[23;1Hx"),
                  ":row 22, column 0: must be a space with attribute 0Fh"},
        FileFault{"AnsUnderline", EndScreenTool, "screen.ans", BytesOf("a\x1b[4mb"),
                  ":byte 1: escape sequence ESC[4m: SGR 4 is not supported (0, 1, 7, 30-37, 40-47, 90-97, 100-107)"},
        FileFault{"AnsPrivateMode", EndScreenTool, "screen.ans", BytesOf("\x1b[?25h"),
                  ":byte 0: escape sequence ESC[?25h is not supported"},
        FileFault{"AnsUnknownFinal", EndScreenTool, "screen.ans", BytesOf("\x1b[2L"),
                  ":byte 0: escape sequence ESC[2L is not supported"},
        FileFault{"AnsEraseScrollback", EndScreenTool, "screen.ans", BytesOf("\x1b[3J"),
                  ":byte 0: escape sequence ESC[3J is not supported"},
        FileFault{"AnsCutInASequence", EndScreenTool, "screen.ans", BytesOf("hello\x1b[1;3"),
                  ":byte 5: escape sequence ESC[1;3 is not finished at the end of the file"},
        FileFault{"AnsSequenceBrokenOff", EndScreenTool, "screen.ans", BytesOf("\x1b[1\n"),
                  ":byte 0: escape sequence ESC[1 is broken off by byte 0Ah"},
        FileFault{"AnsLoneEscape", EndScreenTool, "screen.ans", BytesOf("\x1bX"),
                  ":byte 0: escape byte 1Bh is not followed by '['"},
        FileFault{"NeitherBinNorAns", EndScreenTool, "screen.txt", test::SampleEndScreen(),
                  ": is neither a .bin nor an .ans file"},
        FileFault{"NoExtension", EndScreenTool, "screen", test::SampleEndScreen(),
                  ": is neither a .bin nor an .ans file"}),
    [](const auto& tested) { return tested.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Embed, ToolFileFaults,
    testing::Values(FileFault{"Empty", EmbedTool, "empty.blk", {}, ": is empty, there is nothing to embed"}),
    [](const auto& tested) { return tested.param.name; });

// Each tool with an input it accepts, for the faults of paths.
struct Tool {
  std::string name;
  std::string program;
  std::string inputName;
  Bytes input;
};

void PrintTo(const Tool& tool, std::ostream* out) { *out << tool.name; }

class ToolPathFaults : public ToolFaults, public testing::WithParamInterface<Tool> {
 protected:
  std::string GoodInput() { return Input(GetParam().inputName, GetParam().input); }
  test::ToolRun RunTo(const fs::path& output) { return Run(GetParam().program, {GoodInput(), output.string()}); }
};

TEST_P(ToolPathFaults, MissingOrFolderInput) {
  fs::path missing = scratch_ / "in" / ("missing-" + GetParam().inputName);
  fs::path folder = scratch_ / "in" / ("folder-" + GetParam().inputName);
  fs::create_directory(folder);
  ExpectRefusal(Run(GetParam().program, {missing.string(), (Out() / "result").string()}),
                missing.string() + ": cannot read: No such file or directory");
  ExpectRefusal(Run(GetParam().program, {folder.string(), (Out() / "result").string()}),
                folder.string() + ": cannot read: Is a directory");
  EXPECT_EQ(OutputEntries(), std::vector<std::string>{});
}

TEST_P(ToolPathFaults, UnreadableInput) {
  if (geteuid() == 0) {
    GTEST_SKIP() << "root reads a file of mode 000 all the same";
  }
  std::string input = GoodInput();
  fs::permissions(input, fs::perms::none);
  ExpectRefusal(Run(GetParam().program, {input, (Out() / "result").string()}),
                input + ": cannot read: Permission denied");
  EXPECT_EQ(OutputEntries(), std::vector<std::string>{});
}

TEST_P(ToolPathFaults, OutputThatCannotBeMade) {
  fs::create_directory(Out() / "taken");
  std::ofstream(Out() / "plain") << "a file, not a folder";
  struct Case {
    fs::path output;
    std::string reason;
  };
  for (const Case& c : {Case{Out() / "missing" / "result", "No such file or directory"},
                        Case{Out() / "plain" / "result", "Not a directory"},
                        Case{Out() / "taken", "Is a directory"},
                        Case{Out() / std::string(300, 'n'), "File name too long"}}) {
    SCOPED_TRACE(c.output.string());
    ExpectRefusal(RunTo(c.output), c.output.string() + ": cannot write: " + c.reason);
    EXPECT_EQ(OutputEntries(), (std::vector<std::string>{"plain", "taken"}));
  }
}

TEST_P(ToolPathFaults, ADeviceIsNotReplaced) {
  fs::path device = Out() / "full";
  if (std::optional<std::string> reason = faults::MakeFullDevice(device)) {
    GTEST_SKIP() << *reason;
  }
  ExpectRefusal(RunTo(device), device.string() + ": cannot write: it is not a regular file");
  EXPECT_TRUE(fs::is_character_file(device)) << "the device node was replaced";
  EXPECT_EQ(OutputEntries(), std::vector<std::string>{"full"});
}

TEST_P(ToolPathFaults, AFullDiskKeepsTheOldOutput) {
  fs::path disk = Out() / "disk";
  fs::create_directory(disk);
  // One page, which the old output takes: the temporary gets no room.
  if (std::optional<std::string> reason = faults::MountSmallDisk(disk, 4096)) {
    GTEST_SKIP() << "no small disk to fill: " << *reason;
  }
  std::ofstream(disk / "result") << std::string(3000, 'o');
  fs::path output = disk / "result";
  ExpectRefusal(RunTo(output), output.string() + ": cannot write: No space left on device");
  EXPECT_EQ(fs::file_size(output), 3000u) << "the old output was changed";
  EXPECT_EQ(faults::ScratchFolder::EntriesBelow(disk), std::vector<std::string>{"result"}) << "a temporary was left";
}

TEST_P(ToolPathFaults, AReadOnlyDisk) {
  fs::path disk = Out() / "disk";
  fs::create_directory(disk);
  if (std::optional<std::string> reason = faults::MountSmallDisk(disk, 65536, true)) {
    GTEST_SKIP() << "no read-only disk: " << *reason;
  }
  fs::path output = disk / "result";
  ExpectRefusal(RunTo(output), output.string() + ": cannot write: Read-only file system");
  EXPECT_EQ(faults::ScratchFolder::EntriesBelow(disk), std::vector<std::string>{});
}

// Inputs past what a tool can use: refused by their size before they are
// read, or, where the size is not known in advance (a device, a pipe), once
// one byte more than the limit has come.
struct Oversize {
  std::string name;
  std::string program;
  std::string inputName;
  size_t limit;
  std::string what;  // "an embedded file is at most ..."
};

void PrintTo(const Oversize& tool, std::ostream* out) { *out << tool.name; }

class ToolOversizeInputs : public ToolFaults, public testing::WithParamInterface<Oversize> {
 protected:
  std::string Limit() const {
    const Oversize& tool = GetParam();
    std::string kib = tool.limit % (1024 * 1024) == 0
                          ? std::to_string(tool.limit / (1024 * 1024)) + " MiB"
                          : std::to_string(tool.limit / 1024) + " KiB";
    return "; " + tool.what + " is at most " + std::to_string(tool.limit) + " bytes (" + kib + ")";
  }
  void ExpectRefusedInput(const std::string& input, const std::string& size) {
    ExpectRefusal(Run(GetParam().program, {input, (Out() / "result").string()}),
                  input + ": is " + size + Limit());
    EXPECT_EQ(OutputEntries(), std::vector<std::string>{});
  }
};

TEST_P(ToolOversizeInputs, OneByteOverTheLimit) {
  std::string input = Input(GetParam().inputName, Bytes(GetParam().limit + 1, ' '));
  ExpectRefusedInput(input, std::to_string(GetParam().limit + 1) + " bytes");
}

TEST_P(ToolOversizeInputs, ATerabyteIsRefusedWithoutBeingRead) {
  // Sparse: no disk is used, but reading it would take hours.
  std::string input = Input(GetParam().inputName, {});
  constexpr off_t Terabyte = off_t{1} << 40;
  if (truncate(input.c_str(), Terabyte) != 0) {
    GTEST_SKIP() << "no sparse file of 1 TiB here";
  }
  ExpectRefusedInput(input, std::to_string(Terabyte) + " bytes");
}

TEST_P(ToolOversizeInputs, AnEndlessDeviceIsReadOnlyUpToTheLimit) {
  ExpectRefusedInput("/dev/zero", "more than " + std::to_string(GetParam().limit) + " bytes");
}

INSTANTIATE_TEST_SUITE_P(
    Tools, ToolOversizeInputs,
    testing::Values(Oversize{"Picture", PictureTool, "logo.png", 16 * 1024 * 1024, "a logo file"},
                    Oversize{"Pages", PagesTool, "pages.txt", 65536, "a pages file"},
                    Oversize{"EndScreen", EndScreenTool, "screen.ans", 2 * 1024 * 1024, "an end-screen file"},
                    Oversize{"Embed", EmbedTool, "picture.blk", 65536, "an embedded file"}),
    [](const auto& tested) { return tested.param.name; });

// At their limits the inputs are still taken: 64 KiB to embed, pages and an
// .ANS padded out to their limits.
TEST_F(ToolFaults, InputsAtTheLimitAreTaken) {
  std::string pages;
  for (int line = 0; line < 21; ++line) pages += "text\n";
  pages.insert(0, 65536 - pages.size(), ' ');
  std::string ans(2 * 1024 * 1024, '\r');
  ans.replace(0, 6, "\x1b[31mA");
  struct Case {
    std::string program;
    std::string name;
    Bytes input;
  };
  for (const Case& c : {Case{EmbedTool, "picture.blk", Bytes(65536, 0xA5)},
                        Case{PagesTool, "pages.txt", BytesOf(pages)},
                        Case{EndScreenTool, "screen.ans", BytesOf(ans)}}) {
    SCOPED_TRACE(c.program);
    fs::path output = Out() / "result";
    test::ToolRun run = Run(c.program, {Input(c.name, c.input), output.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::is_regular_file(output));
    fs::remove(output);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tools, ToolPathFaults,
    testing::Values(Tool{"Picture", PictureTool, "logo.png", Logo()},
                    Tool{"Pages", PagesTool, "pages.txt", BytesOf(test::SamplePagesText())},
                    Tool{"EndScreen", EndScreenTool, "screen.bin", test::SampleEndScreen()},
                    Tool{"Embed", EmbedTool, "picture.blk", Bytes(2000, 0x41)}),
    [](const auto& tested) { return tested.param.name; });

}  // namespace
