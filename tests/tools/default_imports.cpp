/*
 * Runs the picture and end screen importers for tests, hands a refusal's problem on unchanged, and
 * otherwise keeps just the block or the cells, dropping the rest of the import's result.
 */
#include "tests/tools/default_imports.h"

#include "tools/picture/import.h"

namespace test {

tools::Result<tools::Bytes> BuildPictureBlock(const tools::Bytes& file) {
  tools::Result<tools::ImportedPicture> imported = tools::ImportPicture(file, {});
  if (!imported.ok()) {
    return imported.problem();
  }
  return std::move(imported.value().block);
}

tools::Result<tools::Bytes> BuildEndScreen(const tools::Bytes& file, tools::ScreenFormat format) {
  tools::Result<tools::ImportedScreen> screen = tools::ImportEndScreen(file, format);
  if (!screen.ok()) {
    return screen.problem();
  }
  return screen.value().cells;
}

}  // namespace test
