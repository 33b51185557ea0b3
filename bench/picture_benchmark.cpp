// The import of a large photo, as bbsad-picture runs it: a 4000 x 3000 JPEG
// read, fitted and rendered into BBSAD.COM's room, and its stages alone.
// Run with --benchmark_repetitions=N for the median.
#include <benchmark/benchmark.h>

#include "tests/tools/picture_files.h"
#include "tools/picture/fit.h"
#include "tools/picture/import.h"
#include "tools/picture/read/readers.h"
#include "tools/picture/rendering.h"

namespace {

// The room comes from the build's definition, so the import and the search below are timed against
// the same limit.
constexpr size_t DosRoom = BBSAD_DOS_PICTURE_ROOM;

// Made on the first call and kept until the program ends, so the benchmarks all work on the same
// bytes.
const tools::Bytes& LargePhoto() {
  static const tools::Bytes photo =
      test::JpegOf(test::PhotoLikePicture(4000, 3000, 17), test::JpegKind::Baseline, 90);
  return photo;
}

void ImportOfALargePhoto(benchmark::State& state) {
  tools::PictureOptions options;
  options.dosRoom = DosRoom;
  size_t block = 0;
  for (auto _ : state) {
    tools::Result<tools::ImportedPicture> imported = tools::ImportPicture(LargePhoto(), options);
    // A refused import does not stop the benchmark; it shows as block_bytes 0.
    block = imported.ok() ? imported.value().block.size() : 0;
    benchmark::DoNotOptimize(block);
  }
  state.counters["block_bytes"] = static_cast<double>(block);
  state.counters["photo_bytes"] = static_cast<double>(LargePhoto().size());
}
// Five repetitions, of which only the aggregates, such as the mean and the median, are printed.
BENCHMARK(ImportOfALargePhoto)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Passes no limits, unlike the benchmark below that gives the size to be fitted; the two together
// show what the limits save.
void ReadingTheLargePhoto(benchmark::State& state) {
  for (auto _ : state) {
    tools::Result<tools::RgbaPicture> read = tools::ReadPicture(LargePhoto());
    benchmark::DoNotOptimize(read.ok());
  }
}
BENCHMARK(ReadingTheLargePhoto)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The 12-megapixel photo read as the import reads it, to be fitted into
// 640 x 200: decoded at the fewest eighths that resample well.
void ReadingTheLargePhotoToBeFitted(benchmark::State& state) {
  tools::ReadLimits limits;
  limits.fitWidth = 640;
  limits.fitHeight = 200;
  int width = 0;
  for (auto _ : state) {
    tools::Result<tools::RgbaPicture> read = tools::ReadPicture(LargePhoto(), limits);
    // The width tells how far the reader reduced the photo while decoding; 0 means that reading
    // failed.
    width = read.ok() ? read.value().width : 0;
    benchmark::DoNotOptimize(width);
  }
  state.counters["decoded_width"] = width;
}
BENCHMARK(ReadingTheLargePhotoToBeFitted)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void FittingTheLargePhoto(benchmark::State& state) {
  // Decoded before the loop so that only the fit is timed. value() needs a successful read.
  tools::RgbaPicture photo = tools::ReadPicture(LargePhoto()).value();
  for (auto _ : state) {
    tools::FittedPicture fitted = tools::FitPicture(photo, {});
    benchmark::DoNotOptimize(fitted.canvas.pixels.data());
  }
}
BENCHMARK(FittingTheLargePhoto)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void SearchingARenderingThatFits(benchmark::State& state) {
  tools::FittedPicture fitted = tools::FitPicture(tools::ReadPicture(LargePhoto()).value(), {});
  for (auto _ : state) {
    // A new renderer for each iteration, so that no search can profit from what an earlier one
    // left in it. The fit stays outside the loop and is not timed.
    tools::Renderer renderer(fitted.canvas);
    tools::RenderingSearch search = tools::FindRendering(renderer, {}, DosRoom);
    benchmark::DoNotOptimize(search.found.has_value());
  }
}
BENCHMARK(SearchingARenderingThatFits)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
