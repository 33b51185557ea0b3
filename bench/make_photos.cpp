// bbsad_make_photos DIR: the photos the fit's timing uses, as JPEGs of
// quality 90 made by the tests' writer: photo-WxH.jpg for a few common
// camera and screen sizes, 12 megapixels among them.
#include <cstdio>
#include <string>

#include "tests/tools/picture_files.h"
#include "tools/common/file_io.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bbsad_make_photos DIR\n");
    return 2;
  }
  struct Photo {
    int width, height;
    unsigned seed;
  };
  for (const Photo& photo : {Photo{4000, 3000, 17}, Photo{1600, 1200, 9}, Photo{1024, 768, 31},
                             Photo{1200, 1600, 23}, Photo{2600, 1000, 4}}) {
    const std::string path = std::string(argv[1]) + "/photo-" + std::to_string(photo.width) + "x" +
                             std::to_string(photo.height) + ".jpg";
    tools::Bytes jpeg = test::JpegOf(test::PhotoLikePicture(photo.width, photo.height, photo.seed),
                                     test::JpegKind::Baseline, 90);
    if (std::optional<tools::Problem> failed = tools::WriteFileAtomically(path, jpeg)) {
      std::fprintf(stderr, "bbsad_make_photos: %s: %s\n", path.c_str(), failed->rule.c_str());
      return 1;
    }
  }
  return 0;
}
