#include "tools/picture/block.h"

#include "tools/picture/import.h"

namespace tools {

Result<Bytes> BuildPictureBlock(const Bytes& file) {
  Result<ImportedPicture> imported = ImportPicture(file, {});
  if (!imported.ok()) {
    return imported.problem();
  }
  return std::move(imported.value().block);
}

}  // namespace tools
