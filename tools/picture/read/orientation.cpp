/*
 * Has libexif parse a copy of the block and takes the orientation from its first directory, giving
 * 1 when nothing usable comes out.
 */
#include "tools/picture/read/orientation.h"

#include <libexif/exif-data.h>

#include <cstring>
#include <memory>
#include <vector>

namespace tools {

int OrientationOfExif(const uint8_t* data, size_t size) {
  static constexpr uint8_t Header[] = {'E', 'x', 'i', 'f', 0, 0};
  std::vector<uint8_t> block;
  // libexif looks for this header, so a bare TIFF block gets one in front.
  if (size < sizeof Header || std::memcmp(data, Header, sizeof Header) != 0) {
    block.assign(Header, Header + sizeof Header);
  }
  block.insert(block.end(), data, data + size);
  std::unique_ptr<ExifData, void (*)(ExifData*)> exif(exif_data_new(), exif_data_unref);
  if (exif == nullptr) {
    return 1;
  }
  // Otherwise libexif would adjust entries to the standard while loading.
  exif_data_unset_option(exif.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
  exif_data_load_data(exif.get(), block.data(), static_cast<unsigned int>(block.size()));
  ExifEntry* entry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
  // The read below takes two bytes, so type and size are checked first.
  if (entry == nullptr || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 || entry->size < 2) {
    return 1;
  }
  int orientation = exif_get_short(entry->data, exif_data_get_byte_order(exif.get()));
  return orientation >= 1 && orientation <= 8 ? orientation : 1;
}

}  // namespace tools
