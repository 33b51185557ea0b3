// The content tools given broken, wrong, truncated and oversized files, and
// outputs that cannot be written. Every case ends with exit status 1, one
// line on standard error (the path, the place, the rule), nothing on
// standard output, and no output file nor temporary left behind.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "tests/faults/scratch_folder.h"
#include "tests/tools/picture_files.h"
#include "tests/tools/png_writer.h"
#include "tests/tools/sample_content.h"
#include "tests/tools/tool_run.h"
#include "tools/art/end_screen.h"
#include "tools/picture/rules.h"

namespace {

// Expected messages below are put together from shared tails like this one. The leading space is
// part of the text, since it follows straight after "character 01h".
const std::string NotOnPages = " is not a character of the pages (printable ASCII 20h..7Eh, or code page 437 80h..FFh)";
const std::string OrParagraphs = " (or seven paragraphs of up to three lines, between blank lines)";

namespace fs = std::filesystem;
using tools::Bytes;

using test::EmbedTool;
using test::EndScreenTool;
using test::PagesTool;
using test::PictureTool;

// Goes through std::string, so a plain literal ends at its first NUL byte. Input that must hold a
// NUL has to give its length, as the Nul case does with std::string("a\0b", 3).
Bytes BytesOf(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

Bytes Logo() {
  return test::PngOfPicture(test::SamplePicture());
}

// Works on its own copy, and can lengthen as well as shorten: resize fills with zero bytes.
// BinFiftyRows relies on that to stretch the 4000-byte sample screen to 8000 bytes, which is 50
// rows of 160.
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
  // In PNG only colour type 3 is indexed. The other types carry their colours in the pixels and
  // get no palette here.
  if (colourType == 3) {
    layout.palette = test::WidenedPalette(test::SamplePicture().palette);
    // A PNG palette may not have more entries than the bit depth can address: 4 bits keep 16
    // entries, 8 bits keep 256. The min caps the shift at 256 entries.
    layout.palette.resize(size_t{1} << std::min(bitDepth, 8));
  }
  return test::WritePng(layout);
}

// The sample logo with one 8-bit PLTE component replaced.
Bytes LogoWithPlteComponent(int entry, int component, uint8_t eight) {
  // Fills the layout by hand instead of going through PngOfPicture, because the change must come
  // after the palette is widened to 8 bits. No 6-bit value widens to 66, for example: 16 gives 65
  // and 17 gives 69.
  test::PngLayout layout;
  layout.palette = test::WidenedPalette(test::SamplePicture().palette);
  layout.palette[static_cast<size_t>(entry)][static_cast<size_t>(component)] = eight;
  layout.rows = test::SamplePicture().pixels;
  return test::WritePng(layout);
}

// Takes `colour` in the picture's own 6-bit scale, 0..63, so the PNG holds properly widened values
// and only the choice of colour is at odds with the rules. Compare LogoWithPlteComponent, which
// breaks the widening itself.
Bytes LogoWithEntry(int entry, std::array<uint8_t, 3> colour) {
  tools::IndexedPicture picture = test::SamplePicture();
  // The palette is flat, three bytes an entry: entry 64 starts at byte 192.
  std::copy(colour.begin(), colour.end(), picture.palette.begin() + 3 * entry);
  return test::PngOfPicture(picture);
}

Bytes LogoWithPixel(int x, int y, uint8_t index) {
  tools::IndexedPicture picture = test::SamplePicture();
  picture.at(x, y) = index;
  return test::PngOfPicture(picture);
}

// Noise above the text band: no run to code, far more than 65,535 bytes as
// it is.
Bytes NoisyLogo() {
  tools::IndexedPicture picture = test::SamplePicture();
  // The seed is fixed and the standard defines mt19937's sequence, so every run makes the same
  // picture. The exact block size that the BlockTooLarge case expects depends on this.
  std::mt19937 noise(7);
  // Stops at the text band, so that the band stays as the sample has it and the size of the block
  // is the reason reported, not a pixel in the band.
  for (int y = 0; y < tools::TextBandTop; ++y) {
    for (int x = 0; x < tools::PictureWidth; ++x) {
      // The cast keeps the low eight bits, so the whole range of palette indices can occur.
      picture.at(x, y) = static_cast<uint8_t>(noise());
    }
  }
  return test::PngOfPicture(picture);
}

// Each line gets its newline, the last one too, so sizes are easy to work out: "a line of text" is
// 14 characters, and 200000 such lines make the 3000000 bytes that AMegabyte expects in its
// message.
std::string Lines(int count, const std::string& line = "line") {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += line + "\n";
  }
  return text;
}

// Makes 21 lines, just what seven pages of three lines hold, so that the line put in is the only
// thing to refuse. `number` counts from 1, as the tool's messages do; a number outside 1..21 would
// leave the text unchanged.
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
  // The end-of-file byte 1Ah comes before the record. After a body of 4000 bytes it is byte 4000,
  // and the record starts at byte 4001, the place that BinSauceCommentsMissing expects.
  body.push_back(0x1A);
  Bytes record(128, 0);
  std::string id = "SAUCE00";
  std::copy(id.begin(), id.end(), record.begin());
  // Byte 104 of a SAUCE record is its count of comment lines. Only the count is set and no COMNT
  // block is ever added, so any value but 0 makes a record that contradicts its file.
  record[104] = comments;
  body.insert(body.end(), record.begin(), record.end());
  return body;
}

// A scratch tree per test: in/ for inputs, out/ for outputs, log/ for the
// tools' standard output and error.
class ToolFaults : public testing::Test {
 protected:
  // The three folders are kept apart so that neither the inputs nor the captured output of a run
  // can show up in OutputEntries.
  void SetUp() override {
    for (const char* folder : {"in", "out", "log"}) {
      fs::create_directory(scratch_ / folder);
    }
  }

  std::string Input(const std::string& name, const Bytes& bytes) {
    fs::path path = scratch_ / "in" / name;
    // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
    // before a tool is started. Writing to an existing name truncates that file in place, and
    // links to it go on naming the same file.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }
  fs::path Out() const { return scratch_ / "out"; }
  test::ToolRun Run(const std::string& tool, const std::vector<std::string>& arguments) {
    return test::RunTool(tool, arguments, (scratch_ / "log").string());
  }
  // Tests compare this whole list, so a forgotten temporary fails them just as an unexpected
  // output does.
  std::vector<std::string> OutputEntries() const { return faults::ScratchFolder::EntriesBelow(Out()); }

  // The refusal every fault must give: status 1, exactly `line` on standard
  // error, nothing else.
  static void ExpectRefusal(const test::ToolRun& run, const std::string& line) {
    // EXPECT rather than ASSERT: a wrong status still lets the test show what the tool wrote,
    // which usually tells why.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, line + "\n");
    EXPECT_EQ(run.out, "");
  }

  // Built with the fixture object, so it is there before SetUp adds folders to it. gtest makes a
  // new fixture for each test and each parameter, and cases can therefore reuse file names.
  faults::ScratchFolder scratch_;
};

// One row of the tables for ToolFileFaults: a file's content, the tool to give it to and the
// message to expect. The row holds bytes rather than a path, because rows are built before any
// fixture, and so any scratch folder, exists.
struct FileFault {
  std::string name;
  std::string tool;
  std::string file;     // the input's name: the end-screen tool goes by its extension
  Bytes bytes;
  std::string message;  // what follows the input's path
  // Extra arguments, put after the input and the output. The default lets a row leave them out.
  std::vector<std::string> options = {};
};

// gtest finds this by the argument's type. Without it a failing case would be shown as a dump of
// the struct's raw bytes instead of its name.
void PrintTo(const FileFault& fault, std::ostream* out) { *out << fault.name; }

// One test body serves the picture, pages, end-screen and embed tables, since they differ only in
// their data.
class ToolFileFaults : public ToolFaults, public testing::WithParamInterface<FileFault> {};

TEST_P(ToolFileFaults, OneLineAndNoOutput) {
  const FileFault& fault = GetParam();
  std::string input = Input(fault.file, fault.bytes);
  std::vector<std::string> arguments = {input, (Out() / "result").string()};
  arguments.insert(arguments.end(), fault.options.begin(), fault.options.end());
  test::ToolRun run = Run(fault.tool, arguments);
  // The message has to start with the path just as it was passed on the command line, so the
  // expected line is built from `input`.
  ExpectRefusal(run, input + fault.message);
  EXPECT_EQ(OutputEntries(), std::vector<std::string>{}) << "no output and no temporary";
}

// Left open after "; " for each case to finish with its own numbers. For 66 that is "16 widens to
// 65": 16 << 2 is 64, 16 >> 4 is 1, together 65. The case also closes two brackets, this one and
// that of NotTaken.
const std::string Widened = ", not a 6-bit value widened to 8 bits (v << 2 | v >> 4; ";
const std::string BandRule = ", must be 0: the text pages are drawn over rows 172..199, columns 156..475";

// A photo-like JPEG, 1600 x 1200.
Bytes Photo() {
  return test::JpegOf(test::PhotoLikePicture(1600, 1200, 3), test::JpegKind::Baseline);
}

// The path is relative, so the test has to run from the root of the source tree. A file that
// cannot be opened reads as empty and raises no error here.
Bytes BmpFromTree(const std::string& name) {
  std::ifstream in("tests/tools/picture/pictures/" + name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// In BmpCut a row of 60 pixels takes 180 bytes at 24 bits and needs no padding, so 20 rows take
// 3600, and with 54 bytes of headers the pixels end at byte 3654. JustTheSignature keeps the 8
// bytes of a PNG's signature; CutInTheHeader stops inside the IHDR chunk. The lambda turns each
// row's name into the test's name, so names must be unique within a table and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Picture, ToolFileFaults,
    testing::Values(
        FileFault{"Empty", PictureTool, "logo.png", {}, ": is not a PNG, JPEG, GIF, BMP or WebP file"},
        FileFault{"Text", PictureTool, "logo.png", BytesOf("a logo"), ": is not a PNG, JPEG, GIF, BMP or WebP file"},
        FileFault{"Gif", PictureTool, "logo.png", BytesOf("GIF89a\x02\x00\x02\x00"),
                  ": not a readable GIF file: the file ends early"},
        FileFault{"JustTheSignature", PictureTool, "logo.png", Cut(Logo(), 8),
                  ": not a readable PNG file: the file ends early"},
        FileFault{"CutInTheHeader", PictureTool, "logo.png", Cut(Logo(), 20),
                  ": not a readable PNG file: the file ends early"},
        FileFault{"CutInThePixels", PictureTool, "logo.png", Cut(Logo(), Logo().size() / 2),
                  ": not a readable PNG file: the file ends early"},
        FileFault{"PngTooWide", PictureTool, "wide.png", Png(16385, 1, 2, 8),
                  ": picture is 16385 x 1 pixels, at most 16384 on a side"},
        FileFault{"JpegCut", PictureTool, "photo.jpg", Cut(Photo(), Photo().size() / 2),
                  ": not a readable JPEG file: Premature end of JPEG file"},
        FileFault{"JpegCmykCut", PictureTool, "print.jpg",
                  Cut(test::JpegOf(test::PhotoLikePicture(64, 48, 1), test::JpegKind::Cmyk), 1500),
                  ": not a readable JPEG file: Premature end of JPEG file"},
        FileFault{"GifCut", PictureTool, "logo.gif", Cut(test::GifOf(test::FlatLogoPicture(60, 20)), 40),
                  ": not a readable GIF file: the file ends early"},
        FileFault{"BmpCut", PictureTool, "logo.bmp", Cut(test::BmpOf(test::FlatLogoPicture(60, 20), 24), 1000),
                  ": BMP file ends early: its pixels end at byte 3654, the file has 1000"},
        FileFault{"BmpRunLengthCut", PictureTool, "logo.bmp", Cut(BmpFromTree("editor-rle8.bmp"), 1300),
                  ": BMP file ends early: its run-length pixels have no end marker"},
        FileFault{"NoRoomInBBSADCOM", PictureTool, "photo.jpg", Photo(),
                  ": even its simplest rendering (1 colour, smoothed) makes a block of 5,572 bytes, and BBSAD.COM "
                  "has room for 4,000: use a picture with larger areas of one colour, or a smaller one (--size WxH, or --no-scale)",
                  {"--dos-room", "4000"}}),
    [](const auto& tested) { return tested.param.name; });

// What the picture tool once refused (a logo had to be a finished 640 x 200
// indexed PNG) it now fits to the show: one block, one line on standard
// output naming the input, and where the file looked like a finished logo,
// what kept it from being taken as it is.
struct OnceRefused {
  std::string name;
  Bytes bytes;
  std::string said;  // found in the line
};

void PrintTo(const OnceRefused& c, std::ostream* out) { *out << c.name; }

// A fixture of its own because success is the opposite of ExpectRefusal: status 0, a line on
// standard output, and an output file.
class PictureToolFits : public ToolFaults, public testing::WithParamInterface<OnceRefused> {};

TEST_P(PictureToolFits, WhatItOnceRefused) {
  std::string input = Input("logo.png", GetParam().bytes);
  // --dos-room states how many bytes BBSAD.COM has for the block, as the refusal in
  // NoRoomInBBSADCOM shows. Whether a picture fits depends on it.
  test::ToolRun run = Run(PictureTool, {input, (Out() / "result").string(), "--dos-room", "33208"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // With a start position of 0, rfind can only match at the very beginning, so this asks whether
  // the line starts with the input's path.
  EXPECT_EQ(run.out.rfind(input + ": ", 0), 0u) << run.out;
  // The first newline must also be the last character. Empty output would slip through, as size()
  // - 1 then wraps round to npos, but the check before this one catches it.
  EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << "one line: " << run.out;
  // Looks for a part of the line only, so a case names what matters to it and leaves the rest of
  // the report open.
  EXPECT_NE(run.out.find(GetParam().said), std::string::npos) << run.out;
  EXPECT_EQ(OutputEntries(), std::vector<std::string>{"result"});
}

// Opens a bracket that the cases close. BlockTooLarge leaves it open, which works because the text
// is only searched for, not compared as a whole.
const std::string NotTaken = "(not taken as it is: ";

// Scaled sizes follow from the 172 rows above the text: 641 x 200 becomes 641 * 172 / 200 = 551
// wide, and centred in 640 it starts at column 44; a width of 640 gives 550 and column 45.
// TruecolourAlpha has pixels of all zeros, alpha included, so it is wholly transparent and counts
// 0 colours. The changed palette entries differ from the rule by one step in one component, to
// show that the comparison is exact.
INSTANTIATE_TEST_SUITE_P(
    Picture, PictureToolFits,
    testing::Values(
        // Opaque black is a colour of the picture, not the empty background.
        OnceRefused{"Wider", Png(641, 200, 3, 8), "641 x 200 scaled to 551 x 172 at 44,0, above the text, 1 colour"},
        OnceRefused{"Taller", Png(640, 201, 3, 8), "640 x 201 scaled to "},
        OnceRefused{"ModeThirteenSize", Png(320, 200, 3, 8), "320 x 200 scaled to "},
        OnceRefused{"Truecolour", Png(640, 200, 2, 8), "640 x 200 scaled to 550 x 172 at 45,0, above the text, 1 colour"},
        OnceRefused{"TruecolourAlpha", Png(640, 200, 6, 8), "640 x 200 at 0,0, 0 colours"},
        OnceRefused{"Greyscale", Png(640, 200, 0, 8), "640 x 200 scaled to 550 x 172 at 45,0, above the text, 1 colour"},
        OnceRefused{"FourBitIndexed", Png(640, 200, 3, 4), "640 x 200 scaled to 550 x 172 at 45,0, above the text"},
        OnceRefused{"ComponentOf66", LogoWithPlteComponent(100, 0, 66),
                    NotTaken + "palette entry 100 red is 66" + Widened + "16 widens to 65))"},
        OnceRefused{"ComponentOf255Shifted", LogoWithPlteComponent(7, 2, 252),
                    NotTaken + "palette entry 7 blue is 252" + Widened + "63 widens to 255))"},
        OnceRefused{"ComponentOf1", LogoWithPlteComponent(1, 1, 1),
                    NotTaken + "palette entry 1 green is 1" + Widened + "0 widens to 0))"},
        OnceRefused{"BackgroundChanged", LogoWithEntry(0, {0, 0, 1}),
                    NotTaken + "palette entry 0 is (0,0,1), must be (0,0,0))"},
        OnceRefused{"GlyphRowChanged", LogoWithEntry(64, {10, 14, 46}),
                    NotTaken + "palette entry 64 is (10,14,46), must be (10,14,47))"},
        OnceRefused{"StarChanged", LogoWithEntry(253, {37, 36, 37}),
                    NotTaken + "palette entry 253 is (37,36,37), must be (37,37,37))"},
        OnceRefused{"WhiteChanged", LogoWithEntry(255, {63, 63, 62}),
                    NotTaken + "palette entry 255 is (63,63,62), must be (63,63,63))"},
        OnceRefused{"BandTopLeft", LogoWithPixel(156, 172, 1), "above the text, "},
        OnceRefused{"BandBottomRight", LogoWithPixel(475, 199, 255), NotTaken + "pixel 475,199 is 255" + BandRule + ")"},
        OnceRefused{"BlockTooLarge", NoisyLogo(), "left in BBSAD.COM " + NotTaken + "its block of 138,397 bytes"}),
    [](const auto& tested) { return tested.param.name; });

// Places are line and column, both from 1, and columns count characters, not bytes: the two-byte
// letter in "caf\xC3\xA9 " puts the snowman in column 6, though it starts at the seventh byte.
// FortyKilobytes is 3000 * 15 = 45000 bytes, below the size limit, so its lines are what is
// refused. ControlCode splits its literal because a \x escape takes in every hex digit after it,
// and the "da" of "day" would be read as part of it.
INSTANTIATE_TEST_SUITE_P(
    Pages, ToolFileFaults,
    testing::Values(
        FileFault{"TwentyTwoLines", PagesTool, "pages.txt", BytesOf(Lines(22)),
                  ":22: has text, but seven pages of three lines hold 21 lines" + OrParagraphs},
        FileFault{"FortyKilobytes", PagesTool, "pages.txt", BytesOf(Lines(3000, "a line of text")),
                  ":22: has text, but seven pages of three lines hold 21 lines" + OrParagraphs},
        FileFault{"AMegabyte", PagesTool, "pages.txt", BytesOf(Lines(200000, "a line of text")),
                  ": is 3000000 bytes, more than the 65536 a pages file may have; seven pages of three lines "
                  "need far less"},
        FileFault{"ALineOfUtf8", PagesTool, "pages.txt", BytesOf(Lines(1, std::string(60000, 'a') + "\xC3\xA9")),
                  ":1:41: line has 60001 characters, at most 40"},
        FileFault{"LineOf41", PagesTool, "pages.txt", BytesOf(PagesWithLine(4, std::string(41, 'm'))),
                  ":4:41: line has 41 characters, at most 40"},
        FileFault{"LineOf4000", PagesTool, "pages.txt", BytesOf(PagesWithLine(21, std::string(4000, 'm'))),
                  ":21:41: line has 4000 characters, at most 40"},
        FileFault{"ControlCode", PagesTool, "pages.txt", BytesOf(PagesWithLine(7, "Open 24 h a\x01" "day")),
                  ":7:12: character 01h" + NotOnPages},
        FileFault{"Delete", PagesTool, "pages.txt", BytesOf(PagesWithLine(1, "abc\x7F")),
                  ":1:4: character 7Fh" + NotOnPages},
        FileFault{"Utf8WithoutACodePage437Form", PagesTool, "pages.txt",
                  BytesOf(PagesWithLine(3, "caf\xC3\xA9 \xE2\x98\x83")),
                  ":3:6: \xE2\x98\x83 (U+2603, not in code page 437)" + NotOnPages},
        FileFault{"Nul", PagesTool, "pages.txt", BytesOf(PagesWithLine(9, std::string("a\0b", 3))),
                  ":9:2: character 00h" + NotOnPages},
        FileFault{"CarriageReturnInside", PagesTool, "pages.txt", BytesOf(PagesWithLine(5, "a\rb")),
                  ":5:2: character 0Dh" + NotOnPages}),
    [](const auto& tested) { return tested.param.name; });

// Binary data of no text format: noise, every byte value.
Bytes Garbage(size_t size, unsigned seed) {
  // As in NoisyLogo, a fixed seed keeps the content the same, and with it the place that
  // AnsGarbage expects, byte 63.
  std::mt19937 noise(seed);
  Bytes bytes(size);
  for (uint8_t& byte : bytes) {
    byte = static_cast<uint8_t>(noise());
  }
  return bytes;
}

// Continues a message that the cases end with "(160", the size of a row: 80 cells of two bytes.
// 5000 bytes are refused because 31 rows take 4960 and 40 bytes are left over.
const std::string WholeRows = " bytes: character and attribute each); save the art again as .BIN (with a SAUCE "
                              "record if it is not 80 columns wide)";
const std::string SauceAgain = "; save the file again from the art editor, or remove the record";
const std::string AfterEof = "byte 00h after the end-of-file byte 1Ah: text art has no NUL bytes, so this is not "
                             "ANSI or ASCII art but binary data; a .BIN end screen must be named .bin";

// Rows, columns and bytes count from 0 here, unlike in the pages messages: the cup is the
// character in column 5 and starts at byte 6, as the accented letter before it takes two bytes.
// APngNamedAns meets the 1Ah of the PNG signature at byte 6 and the first zero, of the chunk
// length, at byte 8. BinShortBehindSauce shows that the record and its 1Ah are not counted as
// cells.
INSTANTIATE_TEST_SUITE_P(
    EndScreen, ToolFileFaults,
    testing::Values(
        FileFault{"BinEmpty", EndScreenTool, "screen.bin", {},
                  ": is empty: there is no art in it; give an .ANS or .BIN end screen"},
        FileFault{"AnsEmpty", EndScreenTool, "screen.ans", {},
                  ": is empty: there is no art in it; give an .ANS or .BIN end screen"},
        FileFault{"BinOneShort", EndScreenTool, "screen.bin", Cut(test::SampleEndScreen(), 3999),
                  ": holds 3999 bytes of cells, not whole rows of 80 cells (160" + WholeRows},
        FileFault{"BinShortBehindSauce", EndScreenTool, "screen.bin",
                  WithSauce(Cut(test::SampleEndScreen(), 3998), 0),
                  ": holds 3998 bytes of cells, not whole rows of 80 cells (160" + WholeRows},
        FileFault{"BinGarbage", EndScreenTool, "screen.bin", Garbage(5000, 3),
                  ": holds 5000 bytes of cells, not whole rows of 80 cells (160" + WholeRows},
        FileFault{"AnsGarbage", EndScreenTool, "screen.ans", Garbage(5000, 3), ":byte 63: " + AfterEof},
        FileFault{"APngNamedAns", EndScreenTool, "screen.ans", Logo(), ":byte 8: " + AfterEof},
        FileFault{"BinSauceCommentsMissing", EndScreenTool, "screen.bin", WithSauce(test::SampleEndScreen(), 2),
                  ":byte 4001: the SAUCE record counts 2 comment lines but no COMNT block of that size precedes it" +
                      SauceAgain},
        FileFault{"TenMegabytes", EndScreenTool, "screen.ans", Bytes(10u << 20, 0xDB),
                  ": is 10485760 bytes, more than the 4194304 an end-screen file may have; this is not a piece of "
                  "text art"},
        FileFault{"TenThousandParameters", EndScreenTool, "screen.ans",
                  BytesOf("\x1b[" + [] {
                    // Builds one single sequence, ESC [ then 10000 times "1;" then m. The place
                    // reported is where the sequence starts, not the parameter that was one too
                    // many.
                    std::string parameters;
                    for (int i = 0; i < 10000; ++i) parameters += "1;";
                    return parameters;
                  }() + "m"),
                  ":row 0, column 0 (byte 0): an escape sequence with more than 64 parameters: no art editor writes "
                  "one, the file is damaged or is not text art"},
        FileFault{"Utf8WithoutACodePage437Form", EndScreenTool, "screen.ans", BytesOf("caf\xc3\xa9 \xe2\x98\x95"),
                  ":row 0, column 5 (byte 6): the file is UTF-8 and its character U+2615 has no code page 437 form; "
                  "replace it (--replace takes the nearest form), or save the art in code page 437"},
        FileFault{"NeitherBinNorAns", EndScreenTool, "screen.txt", test::SampleEndScreen(),
                  ": is neither a .bin nor an .ans file and has no SAUCE record that says what it is; name it .ans "
                  "(ANSI or ASCII art) or .bin (cells)"},
        FileFault{"NoExtension", EndScreenTool, "screen", test::SampleEndScreen(),
                  ": is neither a .bin nor an .ans file and has no SAUCE record that says what it is; name it .ans "
                  "(ANSI or ASCII art) or .bin (cells)"}),
    [](const auto& tested) { return tested.param.name; });

// What the end-screen tool once refused and real art has: imported, with a
// note on standard error for what was left out or changed.
struct Accepted {
  std::string name;
  std::string file;
  Bytes bytes;
  std::string notes;  // every line after the input's path and ": "
};

void PrintTo(const Accepted& accepted, std::ostream* out) { *out << accepted.name; }

class EndScreenNotes : public ToolFaults, public testing::WithParamInterface<Accepted> {};

TEST_P(EndScreenNotes, ImportWithOneNoteALine) {
  const Accepted& accepted = GetParam();
  std::string input = Input(accepted.file, accepted.bytes);
  test::ToolRun run = Run(EndScreenTool, {input, (Out() / "result").string()});
  EXPECT_EQ(run.status, 0) << run.err;
  std::string expected;
  // Cuts the notes at their newlines and puts the input's path before each. Every note has to end
  // in a newline: without one, find gives npos, end + 1 wraps to 0 and the loop starts over. Empty
  // notes skip the loop and expect an empty standard error.
  for (size_t from = 0; from < accepted.notes.size();) {
    size_t end = accepted.notes.find('\n', from);
    expected += input + ": " + accepted.notes.substr(from, end - from) + "\n";
    from = end + 1;
  }
  EXPECT_EQ(run.err, expected);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(OutputEntries(), std::vector<std::string>{"result"});
}

// The count is part of the text, so this suits only art with exactly one skipped sequence.
const std::string Skipped = "skipped 1 sequence that an end screen has no use for: ";
const std::string PromptRows = "rows 22..24 are kept blank for the DOS prompt: the art there is not shown\n";

// ESC[23;1H counts rows from 1 and so writes to row 22, the first one kept blank. BinRow24Grey
// puts a space there in attribute 07h, which shows nothing and gets no note, while the x of
// BinRow22NotBlank does. In TruncatedSauce the text takes 10 bytes and 1Ah is byte 10, so the
// record starts at byte 11, and 100 of its bytes are kept. BinFiftyRows also checks that an
// extension in capitals is recognised.
INSTANTIATE_TEST_SUITE_P(
    EndScreen, EndScreenNotes,
    testing::Values(
        Accepted{"BinBlink", "screen.bin", ScreenWithCell(3, 7, 'x', 0x8F), ""},
        Accepted{"BinRow22NotBlank", "screen.bin", ScreenWithCell(22, 0, 'x', 0x0F), PromptRows},
        Accepted{"BinRow24Grey", "screen.bin", ScreenWithCell(24, 40, ' ', 0x07), ""},
        Accepted{"BinFiftyRows", "screen.BIN", Cut(test::SampleEndScreen(), 8000),
                 "the art has 50 rows: the screen shows rows 0..21 (--rows N chooses the first) and keeps rows "
                 "22..24 blank for the DOS prompt\n"},
        Accepted{"AnsBlink", "screen.ans", BytesOf("\x1b[5mhi"), ""},
        Accepted{"AnsBrightBackground", "screen.ans", BytesOf("\x1b[101mX"),
                 "bright backgrounds (SGR 100..107) blink unless the art has iCE colours (--ice)\n"},
        Accepted{"AnsIntoTheBlankRows", "screen.ans", BytesOf("\x1b[23;1Hx"), PromptRows},
        Accepted{"AnsUnderline", "screen.ans", BytesOf("a\x1b[4mb"), Skipped + "SGR 4\n"},
        Accepted{"AnsPrivateMode", "screen.ans", BytesOf("\x1b[?25h"), Skipped + "ESC[?25h\n"},
        Accepted{"AnsUnknownFinal", "screen.ans", BytesOf("\x1b[2L"), Skipped + "ESC[2L\n"},
        Accepted{"AnsEraseScrollback", "screen.ans", BytesOf("\x1b[3J"), Skipped + "ESC[3J\n"},
        Accepted{"AnsCutInASequence", "screen.ans", BytesOf("hello\x1b[1;3"), Skipped + "ESC[1;3 cut short\n"},
        Accepted{"AnsSequenceBrokenOff", "screen.ans", BytesOf("\x1b[1\n"), Skipped + "ESC[1 cut short\n"},
        Accepted{"AnsLoneEscape", "screen.ans", BytesOf("\x1bX"), Skipped + "ESCX\n"},
        Accepted{"TruncatedSauce", "screen.ans", Cut(WithSauce(BytesOf("\x1b[1;31mart"), 0), 11 + 100),
                 "the SAUCE record at byte 11 is cut short (100 of its 128 bytes): it is ignored and the art "
                 "read without it\n"}),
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

// The tests on this fixture run once for each tool, which holds all of them to the same wording
// for the same fault of a path.
class ToolPathFaults : public ToolFaults, public testing::WithParamInterface<Tool> {
 protected:
  std::string GoodInput() { return Input(GetParam().inputName, GetParam().input); }
  // Writes the input anew before each run, so a loop over several outputs starts each time from
  // the same content.
  test::ToolRun RunTo(const fs::path& output) { return Run(GetParam().program, {GoodInput(), output.string()}); }
};

TEST_P(ToolPathFaults, MissingOrFolderInput) {
  fs::path missing = scratch_ / "in" / ("missing-" + GetParam().inputName);
  // Both names end in the tool's usual input name and so keep its extension. The end-screen tool
  // goes by the extension, and another one could bring a different refusal.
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
  // Permissions are taken away only after the file is written, and the check above is needed
  // because root is not bound by them.
  fs::permissions(input, fs::perms::none);
  ExpectRefusal(Run(GetParam().program, {input, (Out() / "result").string()}),
                input + ": cannot read: Permission denied");
  EXPECT_EQ(OutputEntries(), std::vector<std::string>{});
}

TEST_P(ToolPathFaults, OutputThatCannotBeMade) {
  // Sets up the obstacles: a folder where the output should go, and a plain file used as if it
  // were a folder. They are all that may be found in out/ after each run.
  fs::create_directory(Out() / "taken");
  std::ofstream(Out() / "plain") << "a file, not a folder";
  struct Case {
    fs::path output;
    std::string reason;
  };
  // Each case brings about one error of the system, whose own text the tool must pass on. A name
  // of 300 characters is over the 255 that common file systems allow.
  for (const Case& c : {Case{Out() / "missing" / "result", "No such file or directory"},
                        Case{Out() / "plain" / "result", "Not a directory"},
                        Case{Out() / "taken", "Is a directory"},
                        Case{Out() / std::string(300, 'n'), "File name too long"}}) {
    SCOPED_TRACE(c.output.string());
    ExpectRefusal(RunTo(c.output), c.output.string() + ": cannot write: " + c.reason);
    EXPECT_EQ(OutputEntries(), (std::vector<std::string>{"plain", "taken"}));
  }
}

// A device is written in place, and its refusal is the real cause.
TEST_P(ToolPathFaults, ADeviceIsWrittenInPlaceNotReplaced) {
  fs::path device = Out() / "full";
  // The helper returns a reason when the device could not be made, and nothing when it was. The
  // case is then skipped, not failed, since making a device node takes rights that a test run may
  // lack.
  if (std::optional<std::string> reason = faults::MakeFullDevice(device)) {
    GTEST_SKIP() << *reason;
  }
  ExpectRefusal(RunTo(device), device.string() + ": cannot write: No space left on device");
  // Writing to a temporary and renaming it over the output would leave a regular file here in
  // place of the device.
  EXPECT_TRUE(fs::is_character_file(device)) << "the device node was replaced";
  EXPECT_EQ(OutputEntries(), std::vector<std::string>{"full"});
}

// An output that is the input, however it is named, is refused before
// anything is read or written, and the input stays byte for byte.
TEST_P(ToolPathFaults, AnOutputThatIsTheInputIsRefusedAndTheInputKept) {
  const std::string input = GoodInput();
  const Bytes before = GetParam().input;
  // Needed only so that the path in/sub/../name leads somewhere. It names the input by another
  // text, which a comparison of path strings would miss.
  fs::create_directory(scratch_ / "in" / "sub");
  fs::create_hard_link(input, scratch_ / "in" / "hard");
  fs::create_symlink(input, scratch_ / "in" / "soft");
  const std::string name = fs::path(input).filename().string();
  // Four names for one file: the path itself, a detour, a hard link and a symbolic link. For the
  // hard link no resolving of paths helps; only the identity of the file gives it away.
  for (const fs::path& output : {fs::path(input), scratch_ / "in" / "sub" / ".." / name,
                                  scratch_ / "in" / "hard", scratch_ / "in" / "soft"}) {
    SCOPED_TRACE(output.string());
    ExpectRefusal(RunTo(output), output.string() + ": is the same file as the input " + input +
                                     "; give the output another path");
    std::ifstream in(input, std::ios::binary);
    EXPECT_EQ(Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), before);
    // The link must still be a link: a rename over it would leave the input whole and yet replace
    // the link by a file.
    EXPECT_TRUE(fs::is_symlink(scratch_ / "in" / "soft"));
  }
  EXPECT_EQ(OutputEntries(), std::vector<std::string>{});
}

TEST_F(ToolFaults, TwoOutputsOfTheEndScreenToolOnOneFileAreRefused) {
  const std::string input = Input("screen.bin", test::SampleEndScreen());
  const std::string output = (Out() / "screen.bin").string();
  // The "." makes the two paths differ as text while they name one file. The file does not exist
  // yet, so the tool has to see the clash from the paths. The refusal names the preview, the later
  // of the two outputs.
  ExpectRefusal(Run(EndScreenTool, {input, output, "--preview", (Out() / "." / "screen.bin").string()}),
                (Out() / "." / "screen.bin").string() + ": is the same file as the output " + output +
                    "; give each output its own path");
  EXPECT_EQ(OutputEntries(), std::vector<std::string>{});
}

// The picture tool reads a DOS program image for its room: no output may be
// that file either, by any name; it stays as it was.
TEST_F(ToolFaults, AnOutputOfThePictureToolThatIsItsDosImageIsRefused) {
  const std::string input = Input("logo.png", Logo());
  const std::string image = Input("BBSAD.COM", Bytes(100, 0x90));
  fs::create_hard_link(image, scratch_ / "in" / "hard.com");
  // Each list starts with the main output, followed by any options. The first makes the main
  // output the image itself; the second has a harmless main output and sends the preview to the
  // image's hard link.
  for (const std::vector<std::string>& outputs :
       {std::vector<std::string>{image}, {(Out() / "logo.blk").string(), "--preview", (scratch_ / "in" / "hard.com").string()}}) {
    // In the longer list the offending path is the value after --preview, at index 2.
    const std::string refused = outputs.size() == 1 ? outputs[0] : outputs[2];
    SCOPED_TRACE(refused);
    // The output has to be the second argument, so it goes in first, and the rest of the list is
    // added behind --dos-image.
    std::vector<std::string> arguments = {input, outputs[0], "--dos-image", image};
    arguments.insert(arguments.end(), outputs.begin() + 1, outputs.end());
    ExpectRefusal(Run(PictureTool, arguments),
                  refused + ": is the same file as the input " + image + "; give the output another path");
    std::ifstream in(image, std::ios::binary);
    EXPECT_EQ(Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), Bytes(100, 0x90));
  }
  EXPECT_EQ(OutputEntries(), std::vector<std::string>{});
}

TEST_P(ToolPathFaults, AFullDiskKeepsTheOldOutput) {
  fs::path disk = Out() / "disk";
  fs::create_directory(disk);
  // One page, which the old output takes: the temporary gets no room.
  if (std::optional<std::string> reason = faults::MountSmallDisk(disk, 4096)) {
    GTEST_SKIP() << "no small disk to fill: " << *reason;
  }
  // 3000 bytes fit in the disk's one page of 4096 and use it up. The stream closes at the end of
  // the statement, so the old output is complete before the tool runs.
  std::ofstream(disk / "result") << std::string(3000, 'o');
  fs::path output = disk / "result";
  ExpectRefusal(RunTo(output), output.string() + ": cannot write: No space left on device");
  // The old output survives because the new content goes to a temporary first, and the lack of
  // room shows before anything is replaced.
  EXPECT_EQ(fs::file_size(output), 3000u) << "the old output was changed";
  EXPECT_EQ(faults::ScratchFolder::EntriesBelow(disk), std::vector<std::string>{"result"}) << "a temporary was left";
}

TEST_P(ToolPathFaults, AReadOnlyDisk) {
  fs::path disk = Out() / "disk";
  fs::create_directory(disk);
  // Ample room this time, so that a full disk cannot be the cause and the refusal comes from the
  // disk being read-only.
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
  std::string rest;  // after the sizes: what may be at most that long, and why
};

void PrintTo(const Oversize& tool, std::ostream* out) { *out << tool.name; }

class ToolOversizeInputs : public ToolFaults, public testing::WithParamInterface<Oversize> {
 protected:
  // `excess`: "is 65537 bytes, more than the 65536" or "goes on past the
  // 65536 bytes".
  void ExpectRefusedInput(const std::string& input, const std::string& excess) {
    ExpectRefusal(Run(GetParam().program, {input, (Out() / "result").string()}),
                  input + ": " + excess + " " + GetParam().rest);
    EXPECT_EQ(OutputEntries(), std::vector<std::string>{});
  }
  // Takes uintmax_t so that the terabyte case passes through without narrowing.
  std::string MoreThanTheLimit(uintmax_t size) const {
    return "is " + std::to_string(size) + " bytes, more than the " + std::to_string(GetParam().limit);
  }
};

TEST_P(ToolOversizeInputs, OneByteOverTheLimit) {
  // Sparse, as the size alone refuses it.
  std::string input = Input(GetParam().inputName, {});
  // ASSERT, because if the file stayed empty the tool would refuse it for another reason and the
  // failure would mislead.
  ASSERT_EQ(truncate(input.c_str(), static_cast<off_t>(GetParam().limit + 1)), 0);
  ExpectRefusedInput(input, MoreThanTheLimit(GetParam().limit + 1));
}

TEST_P(ToolOversizeInputs, ATerabyteIsRefusedWithoutBeingRead) {
  // Sparse: no disk is used, but reading it would take hours.
  std::string input = Input(GetParam().inputName, {});
  constexpr off_t Terabyte = off_t{1} << 40;
  // Some file systems allow no file this large, even a sparse one. That says nothing about the
  // tool, so the test is skipped.
  if (truncate(input.c_str(), Terabyte) != 0) {
    GTEST_SKIP() << "no sparse file of 1 TiB here";
  }
  ExpectRefusedInput(input, MoreThanTheLimit(Terabyte));
}

TEST_P(ToolOversizeInputs, AnEndlessDeviceIsReadOnlyUpToTheLimit) {
  // The device gives no useful size beforehand and never ends, so a tool that read to the end
  // would hang. Its name has no extension either: the end-screen tool must report the size before
  // it asks what kind of file it has.
  ExpectRefusedInput("/dev/zero", "goes on past the " + std::to_string(GetParam().limit) + " bytes");
}

// The limits are repeated here as numbers, except LargestArtFile, so a changed limit in a tool has
// to be changed here too.
INSTANTIATE_TEST_SUITE_P(
    Tools, ToolOversizeInputs,
    testing::Values(
        Oversize{"Picture", PictureTool, "logo.png", 64 * 1024 * 1024,
                 "a picture file may have; no logo needs one this large"},
        Oversize{"Pages", PagesTool, "pages.txt", 65536,
                 "a pages file may have; seven pages of three lines need far less"},
        Oversize{"EndScreen", EndScreenTool, "screen.ans", tools::LargestArtFile,
                 "an end-screen file may have; this is not a piece of text art"},
        Oversize{"Embed", EmbedTool, "picture.blk", 65536, "an embedded file may have; no content block is larger"}),
    [](const auto& tested) { return tested.param.name; });

// At their limits the inputs are still taken: 64 KiB to embed, pages and an
// .ANS padded out to their limits.
TEST_F(ToolFaults, InputsAtTheLimitAreTaken) {
  std::string pages;
  for (int line = 0; line < 21; ++line) pages += "text\n";
  // The 21 lines take 105 bytes, so 65431 spaces go in front of the first. That line is then far
  // longer than 40 characters and is still taken, so padding at the front does not count towards
  // its length.
  pages.insert(0, 65536 - pages.size(), ' ');
  std::string ans(tools::LargestArtFile, '\r');
  // The six bytes put in replace six carriage returns, and the size stays at the limit. A carriage
  // return only moves back to column 0, so the padding adds nothing to the picture.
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
    // All tools write to the same path. Without the removal, the file of one tool would satisfy
    // the check for the next.
    fs::remove(output);
  }
}

// Every input here is one its tool accepts, so a refusal in these tests can only come from the
// paths.
INSTANTIATE_TEST_SUITE_P(
    Tools, ToolPathFaults,
    testing::Values(Tool{"Picture", PictureTool, "logo.png", Logo()},
                    Tool{"Pages", PagesTool, "pages.txt", BytesOf(test::SamplePagesText())},
                    Tool{"EndScreen", EndScreenTool, "screen.bin", test::SampleEndScreen()},
                    Tool{"Embed", EmbedTool, "picture.blk", Bytes(2000, 0x41)}),
    [](const auto& tested) { return tested.param.name; });

}  // namespace
