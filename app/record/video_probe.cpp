/*
 * Runs ffprobe over a finished video and turns the one number it prints into a frame count.
 */
#include "app/record/video_probe.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <memory>

#include "app/messages/fatal_error.h"
#include "app/record/encoder_process.h"

namespace app {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

uint64_t FramesInVideo(const std::filesystem::path& ffprobe, const std::filesystem::path& video,
                       const std::filesystem::path& shownAs, const std::string& context) {
  // ffprobe's answer goes to its descriptor 3, a private temporary file.
  const std::unique_ptr<std::FILE, FileCloser> answer(std::tmpfile());
  if (!answer) throw FatalError(WithSystemReason(context + ": cannot check the video", errno));
  {
    const std::string absolute = std::filesystem::absolute(video).string();
    EncoderProcess probe(ffprobe, context,
                         {"-v", "error", "-select_streams", "v:0", "-count_packets", "-show_entries",
                          "stream=nb_read_packets", "-of", "csv=p=0", "-o", "pipe:3", "file:" + absolute},
                         fileno(answer.get()));
    probe.ShowNameAs(absolute, shownAs.string());
    probe.Finish();
  }
  // The child's descriptor shares this file's offset, which its writing leaves at the end; without
  // the rewind the read would get nothing.
  std::rewind(answer.get());
  char text[32] = {};
  const size_t got = std::fread(text, 1, sizeof text - 1, answer.get());
  uint64_t frames = 0;
  // Parsing stops at the first character that is not a digit, so "250\n" gives 250. With no digits
  // at all, frames keeps its 0.
  std::from_chars(text, text + got, frames);
  return frames;
}

}  // namespace app
