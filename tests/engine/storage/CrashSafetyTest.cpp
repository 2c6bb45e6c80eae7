// A set must survive the game being killed right after it returns. A child process writes a long
// burst and reports each completed write through a pipe; the test kills it mid-burst and checks
// that every reported write is in the file.

#include "engine/storage/SqlitePreferenceStore.h"
#include "tests/engine/storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace Tavoro {
namespace {

constexpr int kBurstLength = 1'000'000;  // far more than the child gets through before the kill
constexpr int kKillAfter = 3000;          // completed writes seen before the kill

int ValueFor(int index) { return index * 7 + 3; }

// The child's whole life: never returns.
[[noreturn]] void WriteBurst(const std::filesystem::path& dir, int reportFd) {
  auto store = SqlitePreferenceStore::Open(dir);
  if (dynamic_cast<SqlitePreferenceStore*>(store.get()) == nullptr) {
    _exit(3);
  }
  for (int i = 0; i < kBurstLength; ++i) {
    store->SetInt("Burst" + std::to_string(i), ValueFor(i));
    store->SetInt("Latest", i);
    if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) {
      _exit(4);
    }
  }
  _exit(0);
}

TEST(SqlitePreferenceStoreCrash, EveryWriteReportedBeforeAKillIsThereAfterReopening) {
  Testing::TempDir dir;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    WriteBurst(dir.Path(), fds[1]);
  }
  close(fds[1]);

  int lastReported = -1;
  int index = 0;
  bool killed = false;
  // Reads to the end of the pipe: reports the child made just before the kill count too.
  while (read(fds[0], &index, sizeof index) == static_cast<ssize_t>(sizeof index)) {
    ASSERT_EQ(index, lastReported + 1);
    lastReported = index;
    if (!killed && lastReported + 1 >= kKillAfter) {
      ASSERT_EQ(kill(child, SIGKILL), 0);
      killed = true;
    }
  }
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the child ended by itself with status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  ASSERT_GE(lastReported + 1, kKillAfter);
  ASSERT_LT(lastReported + 1, kBurstLength) << "the kill came after the burst";

  auto store = SqlitePreferenceStore::Open(dir.Path());
  ASSERT_NE(dynamic_cast<SqlitePreferenceStore*>(store.get()), nullptr);
  int missing = 0;
  for (int i = 0; i <= lastReported; ++i) {
    if (store->GetInt("Burst" + std::to_string(i), -1) != ValueFor(i)) {
      ++missing;
      ADD_FAILURE() << "write " << i << " of " << lastReported << " is lost";
      if (missing > 10) {
        break;
      }
    }
  }
  // The write that was under way at the kill may or may not have made it; nothing earlier may be lost.
  EXPECT_GE(store->GetInt("Latest", -1), lastReported);
  EXPECT_TRUE(Testing::FilesStartingWith(dir.Path(), "prefs.sqlite3.corrupt-").empty());
}

}  // namespace
}  // namespace Tavoro
