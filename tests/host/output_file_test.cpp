// Outputs by the shared rules: a file replaced whole through a hidden
// temporary, a link kept with its target replaced, devices and FIFOs
// written in place, directories that appear whole.
#include "host/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>
#include <span>
#include <string>

#include "host/end_request.h"
#include "host/output_directory.h"
#include "host/output_error.h"
#include "tests/support/temp_directory.h"
#include "tests/host/file_text.h"

namespace host {
namespace {

using host_test::Put;
using Scratch = app_test::TempDirectory;
using host_test::Slurp;

// A view of the string's own storage, valid only while the string lives. In
// file.Write(Bytes("new")) the temporary string lasts until the whole statement ends, so the write
// still sees it.
std::span<const uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Runs `make` and returns the text of the OutputError it throws. "(no error)" stands for a call
// that went through, so a missing refusal shows as a mismatch of texts; another kind of exception
// passes on and fails the test.
std::string ReasonOf(const auto& make) {
  try {
    make();
  } catch (const OutputError& error) {
    return error.what();
  }
  return "(no error)";
}

TEST(OutputFile, AFileIsReplacedWholeThroughAHiddenTemporaryBesideIt) {
  Scratch scratch;
  Put(scratch / "out.csv", "old");
  {
    OutputFile file(scratch / "out.csv");
    EXPECT_EQ(file.kind(), OutputKind::Replaced);
    EXPECT_EQ(file.temporary().parent_path(), scratch.path());
    // rfind with position 0 can match only at the start, so this asks for a prefix: the leading
    // dot hides the name, and whatever follows "tmp-" is left open.
    EXPECT_EQ(file.temporary().filename().string().rfind(".out.csv.tmp-", 0), 0u);
    file.Write(Bytes("new"));
    EXPECT_EQ(Slurp(scratch / "out.csv"), "old") << "not before the commit";
    file.Commit();
  }
  EXPECT_EQ(Slurp(scratch / "out.csv"), "new");
  EXPECT_EQ(scratch.Entries(), std::vector<std::string>{"out.csv"});
  struct stat status {};
  ASSERT_EQ(stat((scratch / "out.csv").c_str(), &status), 0);
  // umask can be read only by setting it, so it is set to 0 and put back at once. With a mask of
  // 022 the expected mode is 0666 & ~022 = 0644.
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);
}

TEST(OutputFile, UncommittedItLeavesTheOldFileAndNoTemporary) {
  Scratch scratch;
  Put(scratch / "out.csv", "old");
  {
    OutputFile file(scratch / "out.csv");
    // Written through the stdio stream and never committed: the end of the scope must drop the
    // text, buffered or not, together with the temporary.
    std::fputs("half", file.stream());
  }
  EXPECT_EQ(Slurp(scratch / "out.csv"), "old");
  EXPECT_EQ(scratch.Entries(), std::vector<std::string>{"out.csv"});
}

TEST(OutputFile, ALinkStaysAndWhatItLeadsToIsReplaced) {
  struct Case {
    std::string name;
    bool targetExists;
  };
  // The second case is a dangling link: the write has to create real/data, not put a file where
  // the link is.
  for (const Case& c : {Case{"to a file", true}, Case{"to a missing name", false}}) {
    SCOPED_TRACE(c.name);
    Scratch scratch;
    std::filesystem::create_directory(scratch / "real");
    if (c.targetExists) Put(scratch / "real" / "data", "old");
    // The link's text is relative and is resolved from the directory that holds the link, not from
    // the working directory.
    std::filesystem::create_symlink("real/data", scratch / "link");
    {
      OutputFile file(scratch / "link");
      // A rename works only within one file system, and one onto the link's own path would replace
      // the link itself, so the temporary belongs in the target's directory.
      EXPECT_EQ(file.temporary().parent_path(), scratch / "real") << "beside the target";
      file.Write(Bytes("new"));
      file.Commit();
    }
    EXPECT_TRUE(std::filesystem::is_symlink(scratch / "link"));
    EXPECT_EQ(std::filesystem::read_symlink(scratch / "link"), "real/data");
    EXPECT_EQ(Slurp(scratch / "real" / "data"), "new");
    EXPECT_EQ(scratch.Entries(), (std::vector<std::string>{"link", "real"}));
  }
}

TEST(OutputFile, ADeviceIsWrittenInPlace) {
  OutputFile file("/dev/null");
  EXPECT_EQ(file.kind(), OutputKind::InPlace);
  EXPECT_EQ(file.temporary(), std::filesystem::path());
  file.Write(Bytes("gone"));
  file.Commit();
  // A rename over the path would have left a regular file in the device's place.
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

// Linux's /dev/full fails each write with ENOSPC. Nothing is committed here, so Write itself has
// to report the failure; an error kept back until Commit would give "(no error)".
TEST(OutputFile, AFullDeviceSaysSo) {
  EXPECT_EQ(ReasonOf([] {
              OutputFile file("/dev/full");
              file.Write(Bytes("x"));
            }),
            "No space left on device");
}

TEST(OutputFile, AFifoIsWrittenInPlaceForItsReader) {
  Scratch scratch;
  const auto fifo = scratch / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO blocks until its other end is opened too, so the reader needs a thread of its
  // own. std::launch::async makes sure of one; a deferred call would not start before get(), while
  // the writer waits for it.
  std::future<std::string> read = std::async(std::launch::async, [&] { return Slurp(fifo); });
  {
    OutputFile file(fifo);
    EXPECT_EQ(file.kind(), OutputKind::InPlace);
    std::fputs("through the pipe\n", file.stream());
    file.Commit();
  }
  // Slurp returns only at end of file, which comes when the writing end is closed, so the result
  // is fetched after the block above has destroyed `file`.
  EXPECT_EQ(read.get(), "through the pipe\n");
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
  EXPECT_EQ(scratch.Entries(), std::vector<std::string>{"fifo"});
}

// A replaced file keeps what it had: its mode (setuid and sticky bits too)
// and, as root, its owner and group.
TEST(OutputFile, AReplacedFileKeepsItsModeAndOwner) {
  // 04640 carries the setuid bit. 0444 has no write permission at all: such a file can still be
  // replaced by a rename, which needs write permission on the directory rather than on the file.
  for (const mode_t mode : {mode_t(0600), mode_t(0751), mode_t(04640), mode_t(0444)}) {
    SCOPED_TRACE(mode);
    Scratch scratch;
    Put(scratch / "out.csv", "old");
    const bool root = geteuid() == 0;
    if (root) {
      ASSERT_EQ(chown((scratch / "out.csv").c_str(), 1234, 5678), 0);
    }
    // After chown, which clears the setuid bit.
    ASSERT_EQ(chmod((scratch / "out.csv").c_str(), mode), 0);
    {
      OutputFile file(scratch / "out.csv");
      file.Write(Bytes("new"));
      file.Commit();
    }
    EXPECT_EQ(Slurp(scratch / "out.csv"), "new");
    struct stat status {};
    ASSERT_EQ(stat((scratch / "out.csv").c_str(), &status), 0);
    // The mask 07777 keeps the setuid, setgid and sticky bits, which 0777 would hide, and drops
    // the file type bits.
    EXPECT_EQ(status.st_mode & 07777, mode);
    if (root) {
      EXPECT_EQ(status.st_uid, 1234u);
      EXPECT_EQ(status.st_gid, 5678u);
    }
  }
}

// Renamed over, one name of a hard-linked file would get the new bytes and
// the others keep the old: it is refused, saying why, and both stay.
TEST(OutputFile, AFileWithOtherNamesIsRefusedNotParted) {
  Scratch scratch;
  Put(scratch / "a.bbs", "old");
  ASSERT_EQ(link((scratch / "a.bbs").c_str(), (scratch / "b.bbs").c_str()), 0);
  // The refusal comes from the constructor, before a byte is written; the count in the text is the
  // number of names the file has.
  const std::string reason = ReasonOf([&] { OutputFile file(scratch / "b.bbs"); });
  EXPECT_NE(reason.find("2 names (hard links)"), std::string::npos) << reason;
  EXPECT_EQ(Slurp(scratch / "a.bbs"), "old");
  EXPECT_EQ(scratch.Entries(), (std::vector<std::string>{"a.bbs", "b.bbs"}));
}

// Any name the file system takes has a temporary beside it: 244 to 255
// bytes, with a character of several bytes where the name is cut.
TEST(OutputFile, NamesAsLongAsTheFileSystemAllowsAreWritten) {
  // The temporary's name adds at least "." in front and ".tmp-" behind, 6 bytes. A name of 250
  // bytes would then need 256, more than the 255 allowed, so it has to be cut.
  for (const size_t length : {size_t(243), size_t(244), size_t(250), size_t(255)}) {
    for (const std::string& filler : {std::string("a"), std::string("\xc3\xa9")}) {
      SCOPED_TRACE(std::to_string(length) + " bytes of " + filler);
      Scratch scratch;
      std::string name;
      while (name.size() + filler.size() <= length) name += filler;
      // Tops the name up to the exact length when the two-byte filler cannot reach it: for 243
      // bytes, 121 fillers give 242 and one 'z' follows.
      name.append(length - name.size(), 'z');
      // The order matters: the first pass creates the file and the second replaces it. `file` is
      // destroyed at the end of each pass, so the second starts with no output open.
      for (const bool exists : {false, true}) {
        if (exists) Put(scratch / name, "old");
        OutputFile file(scratch / name);
        EXPECT_EQ(file.temporary().parent_path(), scratch.path());
        EXPECT_LE(file.temporary().filename().string().size(), 255u);
        file.Write(Bytes("new"));
        file.Commit();
        EXPECT_EQ(Slurp(scratch / name), "new");
        EXPECT_EQ(scratch.Entries(), std::vector<std::string>{name});
      }
    }
  }
}

TEST(OutputFile, PathsThatCannotBeWrittenSayWhy) {
  Scratch scratch;
  Put(scratch / "plain", "file");
  // A link that leads to itself, so following it never reaches a file.
  std::filesystem::create_symlink("loop", scratch / "loop");
  const std::pair<std::filesystem::path, std::string> cases[] = {
      {scratch.path(), "Is a directory"},
      {scratch / "missing" / "out", "No such file or directory"},
      {scratch / "plain" / "out", "Not a directory"},
      {scratch / "loop", "Too many levels of symbolic links"},
      {"", "an empty path"},
  };
  for (const auto& [path, reason] : cases) {
    SCOPED_TRACE(path.string());
    EXPECT_EQ(ReasonOf([&] { OutputFile file(path); }), reason);
  }
  // The constructor refused each path above, and none of the refusals left a temporary behind.
  EXPECT_EQ(scratch.Entries(), (std::vector<std::string>{"loop", "plain"}));
}

// A wait for a FIFO's reader, and for room in a pipe that its reader does
// not empty, ends when the run is asked to end (in a child process: the
// request cannot be taken back).
TEST(OutputFileDeathTest, WaitsForAReaderEndWhenTheRunIsAskedToEnd) {
  // In this style the child runs the test binary anew instead of going on from a bare fork, so
  // threads of the parent cannot disturb it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Scratch scratch;
  const auto fifo = scratch / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The request comes from a second thread after 300 ms, to give the main thread time to be
  // blocked in its wait. The thread is detached because the child leaves through _Exit and never
  // joins it.
  const auto askSoon = [] {
    std::thread([] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      AskToEnd(SIGINT);
    }).detach();
  };
  // Nobody opens the FIFO for reading, so the constructor itself is what waits. Exit code 3 marks
  // the expected error, and 0 would mean that the constructor returned.
  EXPECT_EXIT(
      {
        askSoon();
        try {
          OutputFile file(fifo);
        } catch (const OutputError& error) {
          std::fprintf(stderr, "%s\n", error.what());
          std::_Exit(3);
        }
        std::_Exit(0);
      },
      testing::ExitedWithCode(3), "interrupted while it waited for a reader");
  // O_NONBLOCK lets the reading end open at once without a writer, so one thread can hold both
  // ends. The block of 1 << 20 = 1,048,576 bytes is larger than Linux's default pipe of 65,536,
  // and nothing is read, so Write has to wait for room.
  EXPECT_EXIT(
      {
        const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        OutputFile file(fifo);
        askSoon();
        const std::string block(1 << 20, 'x');
        const std::string reason = ReasonOf([&] { file.Write(Bytes(block)); });
        std::fprintf(stderr, "%s\n", reason.c_str());
        close(reader);
        std::_Exit(3);
      },
      testing::ExitedWithCode(3), "Interrupted system call");
}

TEST(OutputDirectory, AppearsWholeInPlaceOfNothingOrAnEmptyDirectory) {
  struct Case {
    std::string name;
    std::function<void(const Scratch&)> prepare;
    // `path` is what the caller asks for and `filled` the real directory behind it. They differ
    // for "frames/", whose last path component is empty, and for the link, where the pictures must
    // land in "real".
    std::string path;
    std::string filled;  // where the pictures end up
  };
  const Case cases[] = {
      {"new", [](const Scratch&) {}, "frames", "frames"},
      {"empty", [](const Scratch& s) { std::filesystem::create_directory(s / "frames"); }, "frames", "frames"},
      {"trailing separator", [](const Scratch&) {}, "frames/", "frames"},
      {"link to an empty directory",
       [](const Scratch& s) {
         std::filesystem::create_directory(s / "real");
         std::filesystem::create_symlink("real", s / "frames");
       },
       "frames", "real"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch scratch;
    c.prepare(scratch);
    {
      OutputDirectory directory(scratch.path() / c.path);
      EXPECT_EQ(directory.temporary().filename().string().rfind(".", 0), 0u) << "hidden";
      // Pictures are put into the temporary directory; they show under the final name only once
      // Commit has run.
      Put(directory.temporary() / "frame-000001.png", "x");
      directory.Commit();
    }
    EXPECT_EQ(Slurp(scratch / c.filled / "frame-000001.png"), "x");
    // The entries differ from case to case (the link case has both "frames" and "real"), so each
    // name is searched for a leftover ".tmp" instead of comparing whole lists.
    for (const std::string& name : scratch.Entries()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
  }
}

TEST(OutputDirectory, UncommittedItLeavesNothingAndRefusesWhatIsInUse) {
  Scratch scratch;
  {
    // Without a Commit, the end of this scope has to remove the temporary directory along with the
    // picture already in it.
    OutputDirectory directory(scratch / "frames");
    Put(directory.temporary() / "frame-000001.png", "x");
  }
  EXPECT_EQ(scratch.Entries(), std::vector<std::string>{});
  std::filesystem::create_directory(scratch / "full");
  Put(scratch / "full" / "keep", "kept");
  Put(scratch / "plain", "file");
  // Both refusals come from the constructor, so a caller learns of them before it makes any
  // picture.
  EXPECT_EQ(ReasonOf([&] { OutputDirectory directory(scratch / "full"); }), "it exists and is not empty");
  EXPECT_EQ(ReasonOf([&] { OutputDirectory directory(scratch / "plain"); }), "it is not a directory");
  EXPECT_EQ(scratch.Entries(), (std::vector<std::string>{"full", "plain"}));
}

}  // namespace
}  // namespace host
