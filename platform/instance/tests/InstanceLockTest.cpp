// The instance lock between real processes: two starts released at the same
// instant, on a fresh folder and after the holder was killed (and left
// unreaped, a zombie), take it exactly once per round.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "platform/files/tests/TempFolder.h"
#include "platform/instance/InstanceLock.h"

using hlv::platform::InstanceLock;

namespace {

struct Pipe {
  int ends[2] = {-1, -1};
  Pipe() { EXPECT_EQ(pipe(ends), 0); }
  ~Pipe() {
    Close(ends[0]);
    Close(ends[1]);
  }
  void CloseWrite() { Close(ends[1]); }
  static void Close(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
};

// A child that waits until `go` closes, tries the lock, reports 'T' (taken),
// 'H' (held) or 'E' on `report` and keeps what it got until `release`
// closes.
pid_t StartContender(const std::string& path, Pipe& go, Pipe& report, Pipe& release) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // Only the parent may hold the write ends it closes to give the signal.
  close(go.ends[1]);
  close(release.ends[1]);
  char byte = 0;
  (void)!read(go.ends[0], &byte, 1);
  InstanceLock lock;
  std::string error;
  switch (lock.Take(path, error)) {
    case InstanceLock::Result::kTaken: byte = 'T'; break;
    case InstanceLock::Result::kHeld: byte = 'H'; break;
    case InstanceLock::Result::kError: byte = 'E'; break;
  }
  (void)!write(report.ends[1], &byte, 1);
  (void)!read(release.ends[0], &byte, 1);
  _exit(0);
}

// One round: two contenders released by one close; their two answers.
std::string Race(const std::string& path) {
  Pipe go, report, release;
  const pid_t a = StartContender(path, go, report, release);
  const pid_t b = StartContender(path, go, report, release);
  go.CloseWrite();
  std::string answers(2, '?');
  for (char& answer : answers)
    if (read(report.ends[0], &answer, 1) != 1) answer = '?';
  release.CloseWrite();
  waitpid(a, nullptr, 0);
  waitpid(b, nullptr, 0);
  return answers;
}

// Takes the lock in a child and kills it there with SIGKILL; the child is
// left unreaped (a zombie) until the returned pid is waited for.
pid_t KilledHolder(const std::string& path) {
  Pipe go, report, release;
  const pid_t pid = StartContender(path, go, report, release);
  go.CloseWrite();
  char answer = 0;
  EXPECT_EQ(read(report.ends[0], &answer, 1), 1);
  EXPECT_EQ(answer, 'T');
  kill(pid, SIGKILL);
  // Dead once waitid sees it exited, without reaping it.
  siginfo_t info{};
  EXPECT_EQ(waitid(P_PID, pid, &info, WEXITED | WNOWAIT), 0);
  return pid;
}

TEST(InstanceLock, TwoStartsAtOnceTakeItOnceFreshAndAfterAKilledHolder) {
  for (const bool afterKill : {false, true}) {
    for (int round = 0; round < 50; ++round) {
      TempFolder folder;
      const std::string path = folder.path() + "/ZAQ_UTILS_SINGLE_INSTANCE";
      const pid_t zombie = afterKill ? KilledHolder(path) : 0;
      std::string answers = Race(path);
      if (zombie) waitpid(zombie, nullptr, 0);
      std::sort(answers.begin(), answers.end());
      ASSERT_EQ(answers, "HT") << (afterKill ? "after a killed holder" : "fresh") << ", round " << round;
    }
  }
}

TEST(InstanceLock, HeldWhileItsOwnerLivesAndGoneWithItsFile) {
  TempFolder folder;
  const std::string path = folder.path() + "/lock";
  std::string error;
  {
    InstanceLock owner;
    ASSERT_EQ(owner.Take(path, error), InstanceLock::Result::kTaken) << error;
    InstanceLock other;
    EXPECT_EQ(other.Take(path, error), InstanceLock::Result::kHeld);
    EXPECT_FALSE(other.IsHeld());
  }
  EXPECT_NE(access(path.c_str(), F_OK), 0) << "the owner removes its file";
  InstanceLock next;
  EXPECT_EQ(next.Take(path, error), InstanceLock::Result::kTaken) << error;

  InstanceLock nowhere;
  EXPECT_EQ(nowhere.Take(folder.path() + "/missing/lock", error), InstanceLock::Result::kError);
  EXPECT_NE(error.find("missing/lock"), std::string::npos) << error;
}

}  // namespace
