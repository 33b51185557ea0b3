/*
 * Turns a file's bytes into a picture block and a one-line summary, or into a problem. TryExact
 * comes first: a finished logo that keeps the rules and suits the options is coded unchanged.
 * Otherwise the file is read into RGBA pixels, fitted to the canvas and given to a Renderer, from
 * which FindRendering seeks a rendering for the byte budget. If colours were lost, further
 * renderings show what a smaller size or the .EXE would keep; they serve the summary alone and do
 * not change the block.
 */
#include "tools/picture/import.h"

#include <algorithm>
#include <vector>

#include "content/block_limits.h"
#include "tools/common/figures.h"
#include "tools/picture/encoder.h"
#include "tools/picture/read/readers.h"
#include "tools/picture/rendering.h"
#include "tools/picture/rules.h"
#include "tools/picture/png_import.h"

namespace tools {
namespace {

// The limit is bytes alone; dos tells that the room is BBSAD.COM's, which changes the texts and
// allows the second search for the .EXE.
struct Budget {
  size_t bytes = PictureBlockCapacity;
  bool dos = false;
};

// Room in the .COM beyond the block's own limit cannot be used, so bytes stops at
// PictureBlockCapacity while dos stays true.
Budget BudgetOf(const PictureOptions& options) {
  if (options.dosRoom && *options.dosRoom < PictureBlockCapacity) {
    return {*options.dosRoom, true};
  }
  return {PictureBlockCapacity, options.dosRoom.has_value()};
}

std::string Colours(int count) {
  return std::to_string(count) + (count == 1 ? " colour" : " colours");
}

// The block must not be larger than budget.bytes, or the unsigned subtraction would wrap round to
// a huge number. TryExact compares the two before it calls this.
std::string BlockText(size_t block, const Budget& budget) {
  std::string text = "block " + Grouped(block) + " bytes";
  if (budget.dos) {
    text += ", " + Grouped(budget.bytes - block) + " left in BBSAD.COM";
  }
  return text;
}

std::string RoomText(const Budget& budget) {
  return budget.dos ? "BBSAD.COM has room for " + Grouped(budget.bytes)
                    : "a picture block holds at most " + Grouped(budget.bytes);
}

// An indexed 640 x 200 PNG of 8 bits: what a finished logo looks like. Its
// IHDR is the first chunk, at a fixed place.
bool LooksLikeFinishedLogo(const Bytes& file) {
  // 29 bytes reach to the end of IHDR's fields: 8 of signature, 8 of chunk length and type, 13 of
  // data. The fixed offsets below rely on this test when a file is cut short.
  if (FormatOfFile(file) != PictureFormat::Png || file.size() < 29) {
    return false;
  }
  auto big32 = [&](size_t at) {
    return uint32_t{file[at]} << 24 | uint32_t{file[at + 1]} << 16 | uint32_t{file[at + 2]} << 8 | file[at + 3];
  };
  return big32(16) == PictureWidth && big32(20) == PictureHeight && file[24] == 8 && file[25] == 3;
}

// Counts entries in use, not distinct colours: two entries of the same colour count twice. Entry 0
// is the background and is left out, so the result is at most 255.
int ColoursUsed(const IndexedPicture& picture) {
  bool used[256] = {};
  for (uint8_t pixel : picture.pixels) {
    used[pixel] = true;
  }
  return static_cast<int>(std::count(used + 1, used + 256, true));
}

std::string Geometry(const RgbaPicture& source, const FittedPicture& fitted, const FitOptions& options) {
  std::string from = source.fileWidth > 0
                         ? std::to_string(source.fileWidth) + " x " + std::to_string(source.fileHeight) +
                               " (decoded at " + std::to_string(source.width) + " x " +
                               std::to_string(source.height) + ")"
                         : std::to_string(source.width) + " x " + std::to_string(source.height);
  if (source.frames > 1) {
    from += " (the first of " + std::to_string(source.frames) + " frames)";
  }
  std::string to = std::to_string(fitted.width) + " x " + std::to_string(fitted.height);
  std::string at = " at " + std::to_string(fitted.left) + "," + std::to_string(fitted.top);
  std::string text;
  switch (options.scaling) {
    case Scaling::Fit:
      text = source.width == fitted.width && source.height == fitted.height ? from + at
                                                                             : from + " scaled to " + to + at;
      break;
    case Scaling::Fill: text = from + " scaled and cropped to " + to + at; break;
    case Scaling::None: text = from + " unscaled, " + to + " of it" + at; break;
  }
  switch (fitted.band) {
    case TextBand::Untouched: break;
    case TextBand::Above: text += ", above the text"; break;
    case TextBand::Cleared: text += ", under the text (its band cleared)"; break;
  }
  return text;
}

// The largest box, of the fitted picture's shape, in which a plain rendering
// of `colours` colours fits the budget; none if not even a tenth of the
// size does. A few halvings of the scale: each try is one rendering.
std::optional<Size> LargestSizeKeeping(const RgbaPicture& source, const FittedPicture& fitted,
                                       const FitOptions& options, int colours, size_t budget) {
  // Each try runs the whole fit again, because a smaller picture may no longer reach the text band
  // and then lands elsewhere.
  auto fits = [&](double scale) -> std::optional<Size> {
    Size box{std::max(1, static_cast<int>(fitted.width * scale)), std::max(1, static_cast<int>(fitted.height * scale))};
    FitOptions smaller = options;
    smaller.box = box;
    FittedPicture tried = FitPicture(source, smaller);
    Renderer renderer(tried.canvas);
    // The shrunken picture may have fewer colours than asked for. The inner bound of 1 covers a
    // picture with none.
    int wanted = std::min(colours, std::max(1, renderer.DistinctColours()));
    if (renderer.Render({wanted, false, 0}).block.size() > budget) {
      return std::nullopt;
    }
    // The size drawn, not the box: the box's sides are cut to whole numbers separately, so the
    // picture may fill only one of them.
    return Size{tried.width, tried.height};
  };
  double low = 0.1;
  std::optional<Size> best = fits(low);
  if (!best) {
    return std::nullopt;
  }
  double high = 1.0;
  for (int step = 0; step < 6; ++step) {
    // low is a scale that fitted; high is one that did not, or the untried full size, at which the
    // caller has already lost colours. The first try is (0.1 + 1.0) / 2 = 0.55, and six tries
    // narrow the gap to 0.9 / 64, about 0.014. The search takes a larger picture to need more
    // bytes, but best has itself been rendered within the budget.
    double middle = (low + high) / 2;
    if (std::optional<Size> size = fits(middle)) {
      best = size;
      low = middle;
    } else {
      high = middle;
    }
  }
  return best;
}

std::string RenderingText(const Rendering& rendering, const RenderingChoice& wanted, int distinct,
                          const std::string& forMore) {
  std::string text = Colours(rendering.coloursUsed);
  // A picture of 12 distinct colours with 248 allowed counts as asking for 12, so keeping all 12
  // is not reported as a loss.
  int asked = std::min(wanted.colours, std::max(1, distinct));
  if (rendering.choice.colours < asked) {
    text += " (" + std::to_string(asked) + " did not fit" + forMore + ")";
  }
  if (rendering.choice.dithered) {
    text += ", dithered";
  } else if (wanted.dithered) {
    text += ", not dithered (it did not fit)";
  }
  if (rendering.choice.smoothing > 0) {
    text += ", lightly smoothed";
  }
  return text;
}

// Has three outcomes: taken is set, whyNot gives a reason, or both are empty. ImportPicture
// chooses the reader by the last two.
struct ExactAttempt {
  std::optional<ImportedPicture> taken;
  std::string whyNot;  // empty if the file is no finished logo at all
};

// A logo made for the show that breaks one of its rules: its colour 0 is
// the empty background, as the show has it, the other entries are colours.
Result<RgbaPicture> ReadAlmostFinishedLogo(const Bytes& file) {
  Result<IndexedPicture> logo = ReadShowSizedIndexedPng(file);
  if (!logo.ok()) {
    return logo.problem();
  }
  RgbaPicture picture(PictureWidth, PictureHeight);
  for (int y = 0; y < PictureHeight; ++y) {
    for (int x = 0; x < PictureWidth; ++x) {
      uint8_t index = logo.value().at(x, y);
      if (index != 0) {
        uint8_t* pixel = picture.at(x, y);
        std::copy(&logo.value().palette[3u * index], &logo.value().palette[3u * index] + 3, pixel);
        pixel[3] = 0xFF;
      }
    }
  }
  return picture;
}

ExactAttempt TryExact(const Bytes& file, const PictureOptions& options, const Budget& budget) {
  if (!LooksLikeFinishedLogo(file)) {
    return {};
  }
  // From here on a refusal carries a reason, which sends the file to ReadAlmostFinishedLogo and is
  // added to the summary if the import succeeds.
  Result<IndexedPicture> exact = ImportExactLogo(file);
  if (!exact.ok()) {
    const Problem& problem = exact.problem();
    return {std::nullopt, problem.place.empty() ? problem.rule : problem.place + " " + problem.rule};
  }
  int colours = ColoursUsed(exact.value());
  // A logo already fills the canvas, so 0,0 moves nothing and does not stand in the way. Without
  // Scaling::None a position has no effect and is passed over.
  if (options.fit.scaling == Scaling::None && options.fit.at && (options.fit.at->x != 0 || options.fit.at->y != 0)) {
    return {std::nullopt, "--at moves it"};
  }
  if (options.colours && colours > *options.colours) {
    return {std::nullopt, "it has " + Colours(colours) + ", more than " + options.names.colours + " " +
                              std::to_string(*options.colours)};
  }
  // Coded without the capacity check, so that a block too large still has a size to name in the
  // reason.
  Bytes block = CodePictureBlock(exact.value());
  size_t size = block.size();
  if (size > budget.bytes) {
    return {std::nullopt, "its block of " + Grouped(size) + " bytes does not fit"};
  }
  ImportedPicture imported{std::move(block), std::move(exact.value()), ""};
  imported.summary = "640 x 200 indexed, taken as it is, " + Colours(colours) + ", " + BlockText(size, budget);
  return {std::move(imported), ""};
}

}  // namespace

// Reading comes before the rules because they are checked on the decoded picture. The first
// failure is returned as it is, and TryExact makes its reason from the problem's place and rule.
Result<IndexedPicture> ImportExactLogo(const Bytes& file) {
  Result<IndexedPicture> picture = ImportIndexedPng(file);
  if (!picture.ok()) {
    return picture;
  }
  if (std::optional<Problem> problem = CheckPictureRules(picture.value())) {
    return *problem;
  }
  return picture;
}

namespace {

// A picture that is only made smaller may be decoded smaller, as long as it
// stays twice what the fit makes of it on each side, at its largest: all
// 200 rows, in the box if one is named (the fit's own averaging does the
// rest).
ReadLimits LimitsOf(const PictureOptions& options) {
  ReadLimits limits;
  limits.largestSide = options.largestSide;
  // Without scaling, pixels are taken one for one, so no fit size is passed on that would allow a
  // smaller decoding.
  if (options.fit.scaling != Scaling::None) {
    limits.fitWidth = options.fit.box ? std::min(options.fit.box->width, PictureWidth) : PictureWidth;
    limits.fitHeight = options.fit.box ? std::min(options.fit.box->height, PictureHeight) : PictureHeight;
    limits.cover = options.fit.scaling == Scaling::Fill;
  }
  return limits;
}

}  // namespace

Result<ImportedPicture> ImportPicture(const Bytes& file, const PictureOptions& options) {
  // Checked before the file is looked at, so a bad number is refused even for a finished logo that
  // would be taken unchanged.
  if (options.colours && (*options.colours < 1 || *options.colours > MostColours)) {
    return Problem{"", options.names.colours + " must be within 1..248, not " + std::to_string(*options.colours)};
  }
  Budget budget = BudgetOf(options);
  ExactAttempt exact = TryExact(file, options, budget);
  if (exact.taken) {
    return std::move(*exact.taken);
  }
  // A reason means that the header was that of an indexed 640 x 200 PNG, so colour 0 is kept as
  // background instead of being read as a colour.
  Result<RgbaPicture> source =
      exact.whyNot.empty() ? ReadPicture(file, LimitsOf(options)) : ReadAlmostFinishedLogo(file);
  if (!source.ok()) {
    return source.problem();
  }
  FittedPicture fitted = FitPicture(source.value(), options.fit);
  Renderer renderer(fitted.canvas);
  RenderingChoice wanted{options.colours.value_or(MostColours), options.dither, 0};
  RenderingSearch search = FindRendering(renderer, wanted, budget.bytes);
  if (!search.found) {
    return Problem{"", "even its simplest rendering (1 colour, smoothed) makes a block of " +
                           Grouped(search.simplestBlock) + " bytes, and " +
                           RoomText(budget) +
                           ": use a picture with larger areas of one colour, or a smaller one (" +
                           options.names.size + " WxH, or " + options.names.noScale + ")"};
  }
  Rendering& rendering = *search.found;
  std::string forMore;
  int asked = std::min(wanted.colours, std::max(1, renderer.DistinctColours()));
  // Scaling::None ignores the box, so naming a size would not help there.
  if (rendering.choice.colours < asked && options.fit.scaling != Scaling::None) {
    // With 248 asked and 11 kept the target is 128, and a size is named that keeps "128 or more";
    // with 50 asked it is 50, and the size keeps "them all". With 200 of 248 kept the target is
    // already met, and no size is searched for. If not even a tenth of the size will do, the note
    // stays empty.
    int target = std::min(asked, ColoursWorthASize);
    if (rendering.choice.colours < target) {
      if (std::optional<Size> size = LargestSizeKeeping(source.value(), fitted, options.fit, target, budget.bytes)) {
        forMore = "; " + options.names.size + " " + std::to_string(size->width) + "x" + std::to_string(size->height) +
                  " keeps " + (target < ColoursWorthASize ? "them all" : std::to_string(target) + " or more");
      }
    } else {
      forMore = "; a smaller " + options.names.size + " keeps more";
    }
  }
  // What the .EXE, which gives the block its whole room, would keep.
  if (rendering.choice.colours < asked && budget.dos && budget.bytes < PictureBlockCapacity) {
    RenderingSearch whole = FindRendering(renderer, wanted, PictureBlockCapacity);
    if (whole.found && whole.found->coloursUsed > rendering.coloursUsed) {
      forMore += "; in " + options.exeName + " it keeps " + Colours(whole.found->coloursUsed);
    }
  }
  ImportedPicture imported;
  // The summary must be built before the moves below: rendering refers into search, and its
  // block's size is still needed here.
  imported.summary = Geometry(source.value(), fitted, options.fit) + ", " +
                     RenderingText(rendering, wanted, renderer.DistinctColours(), forMore) + ", " +
                     BlockText(rendering.block.size(), budget);
  if (!exact.whyNot.empty()) {
    imported.summary += " (not taken as it is: " + exact.whyNot + ")";
  }
  imported.block = std::move(rendering.block);
  imported.picture = std::move(rendering.picture);
  return imported;
}

}  // namespace tools
