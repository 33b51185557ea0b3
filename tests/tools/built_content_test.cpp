// The content built into the program is what the tools made of the sources
// this build was configured with (BBSAD_LOGO, BBSAD_PAGES, BBSAD_ENDSCREEN).
#include <gtest/gtest.h>

#include <string>

#include "content/content.h"
#include "tests/tools/default_imports.h"
#include "tools/board/com_image.h"
#include "tools/art/end_screen.h"
#include "tools/common/file_io.h"
#include "tools/picture/decoder.h"
#include "tools/picture/import.h"
#include "tools/pages/text_pages.h"

namespace {

using tools::Bytes;

Bytes ReadOrFail(const std::string& path) {
  tools::Result<Bytes> bytes = tools::ReadWholeFile(path);
  EXPECT_TRUE(bytes.ok()) << path << ": " << bytes.problem().rule;
  return bytes.ok() ? bytes.value() : Bytes{};
}

// The block is what the picture tool makes of the logo in the DOS room the
// build gave it (that of BBSAD.COM's program image); a finished logo comes
// back pixel for pixel.
TEST(BuiltContent, ThePictureBlockIsTheLogo) {
  Bytes block = ReadOrFail(BBSAD_PICTURE_BLOCK_FILE);
  EXPECT_EQ(Bytes(PictureBlock, PictureBlock + PictureBlockSize), block);
  tools::Result<tools::IndexedPicture> decoded = tools::DecodePictureBlock(block);
  ASSERT_TRUE(decoded.ok()) << decoded.problem().rule;
  tools::PictureOptions options;
  if (std::string(BBSAD_LOGO_DOS_IMAGE) != "") {
    tools::Result<size_t> room = tools::PictureRoomOfComImageFile(BBSAD_LOGO_DOS_IMAGE);
    ASSERT_TRUE(room.ok()) << room.problem().rule;
    options.dosRoom = room.value();
  }
  tools::Result<tools::ImportedPicture> imported = tools::ImportPicture(ReadOrFail(BBSAD_LOGO), options);
  ASSERT_TRUE(imported.ok()) << imported.problem().rule;
  EXPECT_EQ(imported.value().block, block);
  tools::Result<tools::IndexedPicture> logo = tools::ImportExactLogo(ReadOrFail(BBSAD_LOGO));
  if (logo.ok()) {
    EXPECT_EQ(decoded.value().pixels, logo.value().pixels);
    EXPECT_EQ(decoded.value().palette, logo.value().palette);
  }
}

TEST(BuiltContent, TheTextPagesAreThePagesFile) {
  Bytes pages = ReadOrFail(BBSAD_TEXT_PAGES_FILE);
  EXPECT_EQ(Bytes(TextPages, TextPages + sizeof TextPages), pages);
  tools::Result<Bytes> compiled = tools::CompileTextPages(ReadOrFail(BBSAD_PAGES));
  ASSERT_TRUE(compiled.ok()) << compiled.problem().rule;
  EXPECT_EQ(compiled.value(), pages);
}

TEST(BuiltContent, TheEndScreenIsTheScreenFile) {
  Bytes screen = ReadOrFail(BBSAD_END_SCREEN_FILE);
  EXPECT_EQ(Bytes(EndScreen, EndScreen + sizeof EndScreen), screen);
  std::optional<tools::ScreenFormat> format = tools::ScreenFormatOfPath(BBSAD_ENDSCREEN);
  ASSERT_TRUE(format.has_value());
  tools::Result<Bytes> built = test::BuildEndScreen(ReadOrFail(BBSAD_ENDSCREEN), *format);
  ASSERT_TRUE(built.ok()) << built.problem().rule;
  EXPECT_EQ(built.value(), screen);
}

}  // namespace
