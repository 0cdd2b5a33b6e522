// Tasks that reach the toolkit's process-wide state in a process that has
// not used it yet. The toolkit makes some of it on first use, without a
// lock (its current UI locale, which its PNG reader and number formatting
// ask for): the first tasks of a process must find it made.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <wx/debug.h>
#include <wx/string.h>

#include "core/object/tests/RefCountedStub.h"
#include "helvar/TaskManager.h"

using namespace Helvar;

namespace {

// As many tasks as the pool starts workers for at once, so that none waits
// for a worker the pool adds later.
const int kTasks = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 8u));

// Waits until every task has arrived, then formats a number the C way, as
// the toolkit's PNG reader does for each picture it decodes.
class FormattingTask final : public stubs::RefCountedStub<IRunnable> {
 public:
  HLVRESULT Run(IUnknown*) override {
    arrived.fetch_add(1);
    while (arrived.load() < kTasks) std::this_thread::yield();
    if (wxString::FromCDouble(0.25, 2) != "0.25") wrong.fetch_add(1);
    done.fetch_add(1);
    return S_OK;
  }

  std::atomic<int> arrived{0};
  std::atomic<int> done{0};
  std::atomic<int> wrong{0};
};

// Runs in a child process of its own, so the toolkit's state is as fresh as
// a started program's. Exit code 0: every task formatted correctly and the
// toolkit asserted nothing; a double release asserts or crashes.
[[noreturn]] void FormatOnTasksAtOnce() {
  wxSetAssertHandler([](const wxString& file, int line, const wxString&, const wxString& condition,
                        const wxString& message) {
    std::fprintf(stderr, "toolkit assertion %s:%d: %s %s\n", static_cast<const char*>(file.utf8_str()), line,
                 static_cast<const char*>(condition.utf8_str()), static_cast<const char*>(message.utf8_str()));
    std::_Exit(3);
  });
  if (!TaskManager::Initial()) std::_Exit(4);
  auto* task = new FormattingTask;
  for (int i = 0; i < kTasks; ++i)
    if (TaskManager::INSTANCE.load()->QueueTask(task, nullptr, nullptr, 0) != S_OK) std::_Exit(5);
  while (task->done.load() < kTasks) std::this_thread::yield();
  std::_Exit(task->wrong.load() == 0 ? 0 : 1);
}

TEST(ToolkitOnTasksTest, TheFirstTasksOfAProcessFormatNumbersAtOnceSafely) {
  // Forked, not started again: each round begins from this process's state,
  // in which nothing has made the toolkit's locale unless the pool did.
  GTEST_FLAG_SET(death_test_style, "fast");
  // One round catches the fault only now and then (about 1 in 60 on 8 idle
  // cores, less often where the tasks seldom run at the same moment), and a
  // crowded machine runs rounds many times slower: they go on for a time
  // rather than to a count, with a least number that a machine too busy for
  // more still runs well inside the test's timeout.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  const int least_rounds = 20;
  int round = 0;
  for (; !HasFailure() && (round < least_rounds || std::chrono::steady_clock::now() < deadline); ++round)
    EXPECT_EXIT(FormatOnTasksAtOnce(), ::testing::ExitedWithCode(0), "") << "round " << round;
  RecordProperty("rounds", round);
}

}  // namespace
