// The table of temporaries: removed on the spot (as a signal handler does),
// with the helper that writes them stopped first; and the handler that an
// ending signal meets when nobody else handles it.
#include "host/temporaries.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "host/ending_signals.h"
#include "host/temporary_file.h"
#include "tests/support/temp_directory.h"
#include "tests/host/file_text.h"

extern char** environ;

namespace host {
namespace {

using host_test::Put;
using Scratch = app_test::TempDirectory;

// The helper sleeps for 60 seconds, far longer than the test needs, so its absence afterwards
// means it was stopped and did not simply finish.
TEST(Temporaries, RemovedNowWithWhatIsInThemAndTheirHelperStopped) {
  Scratch scratch;
  pid_t helper = 0;
  char sleep[] = "sleep";
  char seconds[] = "60";
  char* argv[] = {sleep, seconds, nullptr};
  ASSERT_EQ(posix_spawnp(&helper, "sleep", nullptr, nullptr, argv, environ), 0);
  RegisterHelper(helper);
  // Optionals let the test choose when the destructors run: after the removal, when they find
  // their files already gone.
  std::optional<TemporaryFile> file(scratch / "show.gif");
  std::optional<TemporaryDirectory> directory(scratch / "frames");
  for (int frame = 0; frame < 50; ++frame) {
    Put(directory->path() / ("frame-" + std::to_string(frame) + ".png"), "x");
  }
  // The fifty frames lie inside the temporary directory, so the scratch folder shows two entries:
  // one file and one directory.
  EXPECT_EQ(scratch.Entries().size(), 2u);
  RemoveTemporariesNow();
  EXPECT_EQ(scratch.Entries(), std::vector<std::string>{});
  // With no such child left, waitpid returns -1 and sets ECHILD. A helper killed but not yet
  // waited for would give its process id instead.
  EXPECT_EQ(waitpid(helper, nullptr, WNOHANG), -1) << "the helper was reaped";
  EXPECT_EQ(errno, ECHILD);
  file.reset();
  directory.reset();
}

TEST(Temporaries, OnceMovedIntoPlaceTheyAreNoLongerTheTables) {
  Scratch scratch;
  {
    TemporaryFile file(scratch / "show.gif");
    file.MoveTo(scratch / "show.gif");
    TemporaryDirectory directory(scratch / "frames");
    Put(directory.path() / "frame-000001.png", "x");
    directory.MoveTo(scratch / "frames");
    // Called while both objects are still alive, so this covers the table, and the closing brace
    // then covers their destructors.
    RemoveTemporariesNow();
  }
  EXPECT_EQ(scratch.Entries(), (std::vector<std::string>{"frames", "show.gif"}));
  EXPECT_TRUE(std::filesystem::exists(scratch / "frames" / "frame-000001.png"));
}

// In a child: temporaries made, then `signalNumber` raised; how it ended.
int ChildEndingBy(const Scratch& scratch, int signalNumber, bool ignoredFirst) {
  const pid_t child = fork();
  if (child == 0) {
    // The signal has to be ignored before the handlers are installed, since the installation is
    // what must respect it.
    if (ignoredFirst) signal(signalNumber, SIG_IGN);
    RemoveTemporariesOnEndingSignals();
    {
      TemporaryFile file(scratch / "out.bin");
      TemporaryDirectory directory(scratch / "frames");
      Put(directory.path() / "frame-000001.png", "x");
      // This returns only if the signal is ignored; the inner scope then ends and the destructors
      // clean up before _exit, which would not run them itself.
      raise(signalNumber);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

TEST(EndingSignals, RemoveTheTemporariesAndEndTheProcessAsTheSignalWould) {
  for (const int signalNumber : {SIGUSR1, SIGTERM, SIGHUP, SIGALRM, SIGRTMIN + 3}) {
    SCOPED_TRACE(signalNumber);
    Scratch scratch;
    const int status = ChildEndingBy(scratch, signalNumber, false);
    // The child must die of the signal itself, so that its parent sees the true cause; a handler
    // that cleaned up and called exit would fail here.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), signalNumber);
    EXPECT_EQ(scratch.Entries(), std::vector<std::string>{});
  }
}

TEST(EndingSignals, OneIgnoredAtStartStaysIgnored) {
  Scratch scratch;
  const int status = ChildEndingBy(scratch, SIGUSR2, true);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(scratch.Entries(), std::vector<std::string>{}) << "its destructors removed them";
}

}  // namespace
}  // namespace host
