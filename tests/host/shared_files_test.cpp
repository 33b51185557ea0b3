// No output on an input, nor two outputs on one file: by path however it is
// spelled, through links, or by device and inode (a hard link); devices
// and pipes may be shared.
#include "host/shared_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/support/temp_directory.h"
#include "tests/host/file_text.h"

namespace host {
namespace {

using host_test::Put;
using Scratch = app_test::TempDirectory;

TEST(SharedFiles, FoundByPathByLinkAndByInode) {
  Scratch scratch;
  Put(scratch / "in.png", "picture");
  std::filesystem::create_hard_link(scratch / "in.png", scratch / "hard.png");
  // The target is relative, so it resolves against the link's own folder.
  std::filesystem::create_symlink("in.png", scratch / "soft.png");
  // The target does not exist yet: writing through this link would create new.gif, which is how it
  // can clash with an output of that name.
  std::filesystem::create_symlink("new.gif", scratch / "dangling.csv");
  // The folder has to exist for the system to resolve sub/../in.png.
  std::filesystem::create_directory(scratch / "sub");
  ASSERT_EQ(mkfifo((scratch / "fifo").c_str(), 0600), 0);
  const auto at = [&](const std::string& name) { return (scratch / name).string(); };
  struct Case {
    std::string name;
    std::vector<std::string> inputs;
    std::vector<std::string> outputs;
    // Empty when nothing is shared. Inputs all carry the name "in" and outputs "out", so the pair
    // tells an input clash from one between two outputs.
    std::optional<std::pair<std::string, std::string>> shared;  // the names of both
  };
  const Case cases[] = {
      {"apart", {at("in.png")}, {at("out.blk")}, std::nullopt},
      {"the same path", {at("in.png")}, {at("in.png")}, std::pair{"in", "out"}},
      {"spelled otherwise", {at("in.png")}, {at("sub/../in.png")}, std::pair{"in", "out"}},
      {"a hard link", {at("in.png")}, {at("hard.png")}, std::pair{"in", "out"}},
      {"a symbolic link", {at("in.png")}, {at("soft.png")}, std::pair{"in", "out"}},
      {"two new outputs", {}, {at("new.gif"), at("./new.gif")}, std::pair{"out", "out"}},
      {"a link to where another output goes", {}, {at("new.gif"), at("dangling.csv")}, std::pair{"out", "out"}},
      {"a directory and a file on it", {}, {at("frames/"), at("frames")}, std::pair{"out", "out"}},
      {"a FIFO is written in place", {at("fifo")}, {at("fifo")}, std::nullopt},
      {"a device is written in place", {}, {"/dev/null", "/dev/null"}, std::nullopt},
      {"the first of several", {at("a"), at("in.png")}, {at("b"), at("c"), at("hard.png")}, std::pair{"in", "out"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<NamedPath> inputs;
    for (const std::string& path : c.inputs) inputs.push_back({"in", path});
    std::vector<NamedPath> outputs;
    for (const std::string& path : c.outputs) outputs.push_back({"out", path});
    const auto shared = FindSharedFile(inputs, outputs);
    // Asserted rather than expected, because c.shared is dereferenced below on the strength of
    // shared having a value.
    ASSERT_EQ(shared.has_value(), c.shared.has_value());
    if (!shared) continue;
    EXPECT_EQ(shared->first.name, c.shared->first);
    EXPECT_EQ(shared->second.name, c.shared->second);
    // In each clashing case the last output is the one that clashes, and its path must come back
    // unresolved: sub/../in.png stays spelled that way. In the last case b and c have to be passed
    // over to reach hard.png.
    EXPECT_EQ(shared->second.path, c.outputs.back()) << "the later one is named as given";
  }
}

}  // namespace
}  // namespace host
