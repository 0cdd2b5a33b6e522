#include "platform/threads/ThreadPriority.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/threads/ThreadId.h"

namespace {

// The nice value the kernel reports for one thread of this process (the
// nineteenth field of its stat line, after the command in parentheses).
int NiceOf(std::uint32_t tid) {
  std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
  std::string line;
  std::getline(stat, line);
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  for (int i = 3; i < 19; ++i) fields >> field;
  int nice = -100;
  fields >> nice;
  return nice;
}

TEST(ThreadPriorityTest, OnlyTheCallingThreadIsLowered) {
  const std::uint32_t self = hlv::platform::CurrentThreadId();
  const int before = NiceOf(self);
  ASSERT_GT(before, -100) << "no stat line for this thread";
  std::uint32_t worker = 0;
  int lowered = -100;
  std::thread([&] {
    worker = hlv::platform::CurrentThreadId();
    hlv::platform::LowerCurrentThreadPriority();
    lowered = NiceOf(worker);
  }).join();
  EXPECT_NE(worker, self);
  EXPECT_EQ(lowered, 19);
  EXPECT_EQ(NiceOf(self), before) << "the caller's other threads keep their priority";
}

}  // namespace
