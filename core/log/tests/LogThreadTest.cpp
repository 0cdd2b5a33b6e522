/*
 * Has eight threads log at once into one captured standard output, then parses the lines to see
 * that none was mixed with another, lost or reordered within its thread. The threads are joined
 * before Lines() ends the capture.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "StdoutCapture.h"
#include "helvar/Log.h"

namespace {

using Helvar::Log;
namespace LOG = Helvar::LOG;

TEST(LogThreadTest, ConcurrentLinesStayWholeAndCounted) {
  constexpr int kThreads = 8;
  constexpr int kLines = 20000;
  Log::INSTANCE.SetLogLevel(LOG::INFORMATION);
  StdoutCapture capture;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      const std::wstring tag = L"thread" + std::to_wstring(t);
      for (int i = 0; i < kLines; ++i)
        Log::INSTANCE.Message(LOG::INFORMATION, tag.c_str(), L"line %d of %s with some padding text", i, tag.c_str());
    });
  }
  for (std::thread& thread : threads) thread.join();
  Log::INSTANCE.SetLogLevel(LOG::ERROR);

  const std::regex shape(R"(^\[I\] <thread([0-7])> : line ([0-9]+) of thread([0-7]) with some padding text$)");
  std::vector<int> next(kThreads, 0);
  int malformed = 0;
  for (const std::string& line : capture.Lines()) {
    std::smatch match;
    // The thread number stands in both the tag and the text, so a line joined from two threads'
    // pieces fails even when its shape fits.
    if (!std::regex_match(line, match, shape) || match[1] != match[3]) {
      ++malformed;
      continue;
    }
    const int thread = std::stoi(match[1]);
    // Each thread's lines arrive in the order it wrote them.
    EXPECT_EQ(std::stoi(match[2]), next[thread]) << "thread " << thread;
    // Continuing from the number just read makes a gap fail once and not on every later line.
    next[thread] = std::stoi(match[2]) + 1;
  }
  EXPECT_EQ(malformed, 0);
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kLines) << "thread " << t;
}

}  // namespace
