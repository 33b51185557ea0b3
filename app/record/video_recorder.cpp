#include "app/record/video_recorder.h"

#include "app/frames/png_writer.h"
#include "front/display_colours.h"
#include "app/messages/fatal_error.h"
#include "app/record/executable_search.h"
#include "app/record/video_probe.h"
#include "pc/timing.h"

namespace app {
namespace {

// The adapter's refresh rate as ffmpeg's rational: dot clock / dots per frame.
const std::string FrameRate = "25175000/" + std::to_string(pc::DotsPerFrame);

std::filesystem::path RequireFfmpeg(const std::filesystem::path& target, const char* program) {
  const std::optional<std::filesystem::path> ffmpeg = FindOnPath(program);
  if (!ffmpeg) {
    throw FatalError("cannot record " + target.string() + ": " + program +
                     " is not on the PATH (install ffmpeg, or record a .gif or a directory)");
  }
  return *ffmpeg;
}

}  // namespace

std::vector<std::string> FfmpegArguments(RecordFormat format, PictureSize size,
                                         const std::filesystem::path& output) {
  std::vector<std::string> arguments = {
      "-hide_banner", "-nostats", "-loglevel", "error", "-y",
      "-f", "rawvideo", "-pixel_format", "rgb24",
      "-video_size", std::to_string(size.width) + "x" + std::to_string(size.height),
      "-framerate", FrameRate, "-i", "pipe:0", "-an"};
  if (format == RecordFormat::Webm) {
    arguments.insert(arguments.end(), {"-c:v", "libvpx-vp9", "-crf", "30", "-b:v", "0",
                                       "-deadline", "realtime", "-cpu-used", "8", "-row-mt", "1",
                                       "-pix_fmt", "yuv420p", "-f", "webm"});
  } else {
    arguments.insert(arguments.end(), {"-c:v", "libx264", "-preset", "veryfast", "-crf", "18",
                                       "-pix_fmt", "yuv420p", "-movflags", "+faststart",
                                       "-f", "mp4"});
  }
  // "file:" keeps ffmpeg from reading the name as anything but a file.
  arguments.push_back(output.empty() ? "pipe:3" : "file:" + output.string());
  return arguments;
}

VideoRecorder::VideoRecorder(const std::filesystem::path& path, RecordFormat format,
                             std::optional<int> scale)
    : ffmpegPath_(RequireFfmpeg(path, "ffmpeg")),
      ffprobePath_(RequireFfmpeg(path, "ffprobe")),
      context_("recording " + path.string()),
      file_(path, "video"),
      picture_(format, scale) {
  // ffmpeg writes a replaced output's temporary by its name, and an output
  // written in place (a FIFO, standard output) through its descriptor 3.
  const std::filesystem::path temporary = file_.temporary();
  ffmpeg_.emplace(ffmpegPath_, context_,
                  FfmpegArguments(format, RecordedPictureSize(format, scale, false),
                                  temporary.empty() ? temporary : std::filesystem::absolute(temporary)),
                  temporary.empty() ? file_.descriptor() : -1);
  // Its words name the temporary; the user knows the target.
  if (!temporary.empty()) ffmpeg_->ShowNameAs(std::filesystem::absolute(temporary).string(), path.string());
}

void VideoRecorder::Consume(const pc::Frame& frame) {
  front::PictureToRgb(picture_.Compose(frame, frame.number), frame.dac, rgb_);
  ffmpeg_->Write(rgb_.data(), rgb_.size());
  ++frames_;
}

void VideoRecorder::Commit() {
  ffmpeg_->Finish();
  const std::filesystem::path temporary = file_.temporary();
  const std::string said = ffmpeg_->LastMessage();
  ffmpeg_.reset();
  // A file is counted before it counts as written (one written in place is
  // the reader's to judge).
  if (!temporary.empty()) {
    const std::string why = said.empty() ? "" : " (ffmpeg: " + said + ")";
    uint64_t held = 0;
    try {
      held = FramesInVideo(ffprobePath_, temporary, file_.target(), context_);
    } catch (const FatalError& unreadable) {
      // ffprobe's own words when ffmpeg had none.
      const std::string probed = std::string(unreadable.what()).substr(context_.size() + 2);
      throw FatalError(context_ + ": the finished video cannot be read" +
                       (why.empty() ? " (" + probed + ")" : why));
    }
    if (held != frames_) {
      throw FatalError(context_ + ": the finished video holds " + std::to_string(held) + " of its " +
                       std::to_string(frames_) + " frames" + why);
    }
  }
  file_.Commit();
}

}  // namespace app
