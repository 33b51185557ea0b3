// The indexed-PNG import in the workshop page, which has no libpng: a logo
// made for the show (640 x 200, indexed) is not yet taken as it is there.
#include "tools/picture/png_import.h"

namespace tools {
namespace {

Problem NotRead() {
  return Problem{"", "indexed 640 x 200 PNG logos are not read in the workshop yet: use bbsad-brand"};
}

}  // namespace

Result<IndexedPicture> ImportIndexedPng(const Bytes&) {
  return NotRead();
}

Result<IndexedPicture> ReadShowSizedIndexedPng(const Bytes&) {
  return NotRead();
}

}  // namespace tools
