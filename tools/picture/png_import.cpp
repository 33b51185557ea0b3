/*
 * Decodes an indexed PNG held in memory into an IndexedPicture through libpng, keeping the 8-bit
 * palette as stored. Reading runs in two steps, the header and then the pixels, which libpng
 * writes straight into the picture's rows. Between them the header is checked, and that order
 * matters: the rows have a fixed size, so only a file of the right size and form fits them.
 */
#include "tools/picture/png_import.h"

#include <png.h>

#include <cstring>
#include <string>

namespace tools {
namespace {


// libpng reports errors by longjmp: the two reading steps below keep only
// plain locals alive across its calls, and everything with a destructor
// lives in their caller.
struct PngReader {
  png_structp png = nullptr;
  png_infop info = nullptr;
  const Bytes* file = nullptr;
  size_t position = 0;
  char failure[256] = {};

  // libpng accepts null pointers here, so this also covers a reader whose creation failed halfway.
  ~PngReader() { png_destroy_read_struct(&png, &info, nullptr); }
};

struct PngHeader {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int bitDepth = 0;
  int colourType = 0;
  // Borrowed from libpng's info struct, so it must be used while the PngReader still lives.
  png_colorp palette = nullptr;
  int paletteEntries = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t count) {
  auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
  // Compares with what is left instead of adding count to position, so a huge count cannot wrap.
  // png_error does not return.
  if (count > reader->file->size() - reader->position) {
    png_error(png, "the file ends early");
  }
  std::memcpy(out, reader->file->data() + reader->position, count);
  reader->position += count;
}

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
  auto* reader = static_cast<PngReader*>(png_get_error_ptr(png));
  // The buffer starts zeroed and its last byte is left alone, so a message that is cut still ends
  // in a zero.
  std::strncpy(reader->failure, message, sizeof reader->failure - 1);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

bool ReadHeader(PngReader& reader, PngHeader& header) {
  if (setjmp(png_jmpbuf(reader.png))) {
    return false;
  }
  png_set_read_fn(reader.png, &reader, ReadFromMemory);
  png_set_benign_errors(reader.png, 1);
  // Indices past a short PLTE are allowed: those entries count as black.
  png_set_check_for_invalid_index(reader.png, 0);
  png_read_info(reader.png, reader.info);
  png_get_IHDR(reader.png, reader.info, &header.width, &header.height, &header.bitDepth,
               &header.colourType, nullptr, nullptr, nullptr);
  if (header.colourType == IndexedPngColourType) {
    png_get_PLTE(reader.png, reader.info, &header.palette, &header.paletteEntries);
  }
  return true;
}

bool ReadPixels(PngReader& reader, png_bytepp rows) {
  // Each step sets its own jump point, because the one from ReadHeader died when that function
  // returned.
  if (setjmp(png_jmpbuf(reader.png))) {
    return false;
  }
  // An interlaced file passes over the same rows several times; this must be asked for before
  // png_read_update_info.
  png_set_interlace_handling(reader.png);
  png_read_update_info(reader.png, reader.info);
  png_read_image(reader.png, rows);
  return true;
}

Problem LibpngProblem(const PngReader& reader) {
  return {"", std::string("not a readable PNG file: ") + reader.failure};
}

}  // namespace

Result<IndexedPicture> ReadShowSizedIndexedPng(const Bytes& file) {
  if (file.size() < 8 || png_sig_cmp(file.data(), 0, 8) != 0) {
    return Problem{"", "not a PNG file"};
  }
  PngReader reader;
  reader.file = &file;
  reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, OnError, OnWarning);
  if (reader.png == nullptr || (reader.info = png_create_info_struct(reader.png)) == nullptr) {
    return Problem{"", "out of memory reading the PNG"};
  }

  PngHeader header;
  if (!ReadHeader(reader, header)) {
    return LibpngProblem(reader);
  }
  if (std::optional<Problem> problem =
          IndexedPngHeaderProblem(header.width, header.height, header.colourType, header.bitDepth)) {
    return *problem;
  }

  IndexedPicture picture;
  // Entry 5 fills bytes 15 to 17; entries past the PLTE keep the picture's initial values.
  for (int entry = 0; entry < header.paletteEntries; ++entry) {
    const png_color& colour = header.palette[entry];
    picture.palette[static_cast<size_t>(3 * entry)] = colour.red;
    picture.palette[static_cast<size_t>(3 * entry + 1)] = colour.green;
    picture.palette[static_cast<size_t>(3 * entry + 2)] = colour.blue;
  }
  std::vector<png_bytep> rows(PictureHeight);
  for (int y = 0; y < PictureHeight; ++y) {
    rows[static_cast<size_t>(y)] = &picture.at(0, y);
  }
  if (!ReadPixels(reader, rows.data())) {
    return LibpngProblem(reader);
  }
  return picture;
}

}  // namespace tools
