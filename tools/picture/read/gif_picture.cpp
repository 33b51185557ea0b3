// The first picture of a GIF into RGBA, on its logical screen: its colour
// table (local, else global), its transparent colour, interlacing undone.
// What the picture does not cover of the screen is transparent. The frames
// after it are counted, not decoded, so that the summary can say that an
// animation's first frame was taken.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "tools/picture/read/readers.h"

namespace tools {
namespace {

struct GifSource {
  const Bytes* file = nullptr;
  size_t position = 0;
  bool endReached = false;  // a read asked for more than the file holds
};

// At the end of the file it hands out fewer bytes than asked for, which giflib takes as a failed
// read; endReached remembers why.
int ReadFromMemory(GifFileType* gif, GifByteType* out, int count) {
  auto* source = static_cast<GifSource*>(gif->UserData);
  size_t left = source->file->size() - source->position;
  // A negative count becomes 0, as the cast alone would turn it into a huge size.
  size_t wanted = static_cast<size_t>(std::max(count, 0));
  size_t taken = std::min(left, wanted);
  source->endReached = source->endReached || taken < wanted;
  std::memcpy(out, source->file->data() + source->position, taken);
  source->position += taken;
  return static_cast<int>(taken);
}

struct GifCloser {
  GifFileType* gif;
  ~GifCloser() {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

Problem Unreadable(const GifSource& source, int error) {
  // The early end is named first, because the library's own code would only speak of a failed
  // read. GifErrorString returns null for codes it does not know.
  const char* reason = source.endReached ? "the file ends early" : GifErrorString(error);
  return {"", std::string("not a readable GIF file: ") + (reason != nullptr ? reason : "unknown error")};
}

// The picture's colour indices, row by row, in display order.
bool ReadIndices(GifFileType* gif, std::vector<GifPixelType>& indices) {
  const GifImageDesc& desc = gif->Image;
  auto row = [&](int y) { return indices.data() + static_cast<size_t>(y) * static_cast<size_t>(desc.Width); };
  if (!desc.Interlace) {
    for (int y = 0; y < desc.Height; ++y) {
      if (DGifGetLine(gif, row(y), desc.Width) == GIF_ERROR) {
        return false;
      }
    }
    return true;
  }
  // Interlaced rows arrive in four passes. With 10 rows the order is 0, 8, then 4, then 2, 6, then
  // 1, 3, 5, 7, 9, and each is written to its display place at once.
  static constexpr int Starts[] = {0, 4, 2, 1};
  static constexpr int Steps[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    for (int y = Starts[pass]; y < desc.Height; y += Steps[pass]) {
      if (DGifGetLine(gif, row(y), desc.Width) == GIF_ERROR) {
        return false;
      }
    }
  }
  return true;
}

// The pictures after the first, as far as the file can be read: their
// compressed data is skipped, not decoded.
int FramesAfterFirst(GifFileType* gif) {
  // A read error ends the count but is not reported, so damage behind the first picture does not
  // cost the picture.
  int frames = 0;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR || type == TERMINATE_RECORD_TYPE) {
      return frames;
    }
    GifByteType* block = nullptr;
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) {
        return frames;
      }
      // An extension must be read through to its null block, or the next record type would be
      // taken from its data.
      while (block != nullptr) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) {
          return frames;
        }
      }
    } else if (type == IMAGE_DESC_RECORD_TYPE) {
      int codeSize = 0;
      if (DGifGetImageDesc(gif) == GIF_ERROR || DGifGetCode(gif, &codeSize, &block) == GIF_ERROR) {
        return frames;
      }
      // Counted once its first data block has been read, so a frame cut off later in its data
      // still counts.
      ++frames;
      while (block != nullptr) {
        if (DGifGetCodeNext(gif, &block) == GIF_ERROR) {
          return frames;
        }
      }
    }
  }
}

}  // namespace

// Walks the records up to the first image, noting transparency from the extensions on the way,
// then decodes that image and returns from inside the loop.
Result<RgbaPicture> ReadGifPicture(const Bytes& file, const ReadLimits& limits) {
  GifSource source{&file, 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&source, ReadFromMemory, &error);
  if (gif == nullptr) {
    return Unreadable(source, error);
  }
  // Declared after source, so on each return the GIF is closed while the source it reads from
  // still exists.
  GifCloser closer{gif};
  // NO_TRANSPARENT_COLOR is negative, so no index matches it unless a control block names one.
  int transparent = NO_TRANSPARENT_COLOR;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) {
      return Unreadable(source, gif->Error);
    }
    if (type == TERMINATE_RECORD_TYPE) {
      return Problem{"", "GIF file holds no picture"};
    }
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) {
        return Unreadable(source, gif->Error);
      }
      // block[0] is the length of the block, and the control data needs four bytes behind it. If
      // several control blocks come before the picture, the last one counts.
      if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4) {
        GraphicsControlBlock control{};
        if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) {
          transparent = control.TransparentColor;
        }
      }
      while (block != nullptr) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) {
          return Unreadable(source, gif->Error);
        }
      }
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) {
      continue;
    }
    if (DGifGetImageDesc(gif) == GIF_ERROR) {
      return Unreadable(source, gif->Error);
    }
    const GifImageDesc& desc = gif->Image;
    // A screen side of 0 is replaced by the picture's far edge: Left 10 and Width 50 give 60.
    long long screenWidth = gif->SWidth > 0 ? gif->SWidth : desc.Left + desc.Width;
    long long screenHeight = gif->SHeight > 0 ? gif->SHeight : desc.Top + desc.Height;
    if (std::optional<Problem> problem = CheckPictureSides(screenWidth, screenHeight, limits)) {
      return *problem;
    }
    // The picture can be larger than its screen, and the index buffer is sized by the picture, so
    // its own sides are checked too.
    if (std::optional<Problem> problem = CheckPictureSides(desc.Width, desc.Height, limits)) {
      return *problem;
    }
    const ColorMapObject* colours = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
    if (colours == nullptr) {
      return Problem{"", "GIF picture has no colour table"};
    }
    std::vector<GifPixelType> indices(static_cast<size_t>(desc.Width) * static_cast<size_t>(desc.Height));
    if (!ReadIndices(gif, indices)) {
      return Unreadable(source, gif->Error);
    }
    RgbaPicture picture(static_cast<int>(screenWidth), static_cast<int>(screenHeight));
    for (int y = 0; y < desc.Height; ++y) {
      int screenY = desc.Top + y;
      for (int x = 0; x < desc.Width && screenY < picture.height; ++x) {
        int screenX = desc.Left + x;
        // Whatever reaches past the screen's right edge is cut off, as the loop's condition does
        // at the bottom.
        if (screenX >= picture.width) {
          break;
        }
        int index = indices[static_cast<size_t>(y) * static_cast<size_t>(desc.Width) + static_cast<size_t>(x)];
        // An index beyond the colour table is left transparent as well, instead of being read past
        // the table's end.
        if (index == transparent || index >= colours->ColorCount) {
          continue;
        }
        const GifColorType& colour = colours->Colors[index];
        uint8_t* pixel = picture.at(screenX, screenY);
        pixel[0] = colour.Red;
        pixel[1] = colour.Green;
        pixel[2] = colour.Blue;
        pixel[3] = 0xFF;
      }
    }
    // Counting has to wait until the pixels are copied: each further image descriptor overwrites
    // gif->Image, which desc refers to, along with its local colour table.
    picture.frames = 1 + FramesAfterFirst(gif);
    return picture;
  }
}

}  // namespace tools
