/*
 * Checks that an output file or directory is built under a temporary name beside its target and
 * takes the final name only on Commit. The inner blocks matter: a pending object destroyed without
 * Commit must take its temporary away, so the directory is listed after the block ends. Paths that
 * cannot be used must fail in the constructor with a FatalError, before anything is written.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "app/files/pending_directory.h"
#include "app/files/pending_file.h"
#include "app/messages/fatal_error.h"
#include "tests/support/temp_directory.h"

namespace app {
namespace {

using app_test::TempDirectory;

// Returns a fixed text when nothing is thrown, so a missing failure shows up as a mismatch with
// the expected reason. Exceptions of other types pass through and fail the test.
std::string MessageOf(const auto& make) {
  try {
    make();
  } catch (const FatalError& error) {
    return error.what();
  }
  return "(no error)";
}

TEST(PendingFile, AppearsOnlyOnCommitWithOrdinaryPermissions) {
  TempDirectory directory;
  const auto target = directory / "out.csv";
  {
    PendingFile file(target, "trace");
    EXPECT_EQ(file.temporary().parent_path(), directory.path());
    EXPECT_EQ(file.temporary().filename().string().rfind(".out.csv.tmp-", 0), 0u) << "hidden";
    std::fputs("data\n", file.stream());
    EXPECT_FALSE(std::filesystem::exists(target));
    file.Commit();
  }
  EXPECT_EQ(directory.Entries(), std::vector<std::string>{"out.csv"});
  struct stat status {};
  ASSERT_EQ(stat(target.c_str(), &status), 0);
  // umask can be read only by setting it, so it is set to 0 and put back at once. With a mask of
  // 022 the committed file must have mode 0644.
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);
}

TEST(PendingFile, RemovesItsTemporaryWhenNotCommitted) {
  TempDirectory directory;
  {
    PendingFile file(directory / "out.csv", "trace");
    std::fputs("half", file.stream());
  }
  EXPECT_TRUE(directory.Entries().empty());
}

TEST(PendingDirectory, CreatesOrReplacesAnEmptyDirectory) {
  for (const bool exists : {false, true}) {
    SCOPED_TRACE(exists ? "existing empty directory" : "new directory");
    TempDirectory directory;
    const auto target = directory / "frames";
    if (exists) std::filesystem::create_directory(target);
    {
      PendingDirectory pending(target, "directory");
      std::ofstream(pending.temporary() / "frame-000001.png") << "x";
      pending.Commit();
    }
    EXPECT_EQ(directory.Entries(), std::vector<std::string>{"frames"});
    EXPECT_EQ(TempDirectory::EntriesOf(target), std::vector<std::string>{"frame-000001.png"});
  }
}

TEST(PendingDirectory, TrailingSeparatorNamesTheSameDirectory) {
  TempDirectory directory;
  {
    PendingDirectory pending(directory.path() / "frames/", "directory");
    // A path ending in a separator has an empty file name, and its parent_path() is "frames"
    // itself. Unless the separator is dropped first, the temporary would be placed inside the
    // target instead of beside it.
    EXPECT_EQ(pending.temporary().parent_path(), directory.path());
    pending.Commit();
  }
  EXPECT_EQ(directory.Entries(), std::vector<std::string>{"frames"});
}

TEST(PendingDirectory, RemovesEverythingWhenNotCommitted) {
  TempDirectory directory;
  {
    PendingDirectory pending(directory / "frames", "directory");
    std::ofstream(pending.temporary() / "frame-000001.png") << "x";
  }
  EXPECT_TRUE(directory.Entries().empty());
}

TEST(PendingOutputs, RefuseUnusablePathsBeforeWritingAnything) {
  TempDirectory directory;
  std::filesystem::create_directory(directory / "full");
  std::ofstream(directory / "full" / "keep.txt") << "keep";
  std::ofstream(directory / "plain") << "file";
  struct Case {
    std::string name;
    std::function<void()> make;
    std::string reason;
  };
  const Case cases[] = {
      {"non-empty directory",
       [&] { PendingDirectory(directory / "full", "directory"); }, "not empty"},
      {"file as directory",
       [&] { PendingDirectory(directory / "plain", "directory"); }, "not a directory"},
      {"directory in a missing parent",
       [&] { PendingDirectory(directory / "none" / "frames", "directory"); }, "No such file"},
      {"file in a missing parent",
       [&] { PendingFile(directory / "none" / "out.csv", "trace"); }, "No such file"},
      {"file where /proc refuses", [&] { PendingFile("/proc/bbsad.csv", "trace"); }, "/proc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string message = MessageOf(c.make);
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
  // None of the refusals may leave a trace: the directory holds just the two entries made above,
  // and the file in "full" is still there.
  EXPECT_EQ(directory.Entries(), (std::vector<std::string>{"full", "plain"}));
  EXPECT_EQ(TempDirectory::EntriesOf(directory / "full"), std::vector<std::string>{"keep.txt"});
}

}  // namespace
}  // namespace app
