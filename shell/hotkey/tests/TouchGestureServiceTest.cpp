// The touch-gesture service itself on a display of its own: a second start
// while it runs is told in the log and changes nothing, and a stop ends it.
#include <gtest/gtest.h>

#include <string>

#include "helvar/Log.h"
#include "shell/hotkey/TouchGestureService.h"

namespace Helvar {
namespace {

std::size_t Count(const std::string& text, const std::string& line) {
  std::size_t count = 0;
  for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++count;
  return count;
}

TEST(TouchGestureService, AStartWhileItRunsIsLoggedAndLeavesTheServiceAsItIs) {
  Log::GetInstance().SetLogLevel(LOG::VERBOSE);
  ::testing::internal::CaptureStdout();
  const bool first = TouchGestureService::Start();
  const bool second = TouchGestureService::Start();
  const bool running = TouchGestureService::Running();
  TouchGestureService::Stop();
  const std::string log = ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(first && second && running) << log;
  EXPECT_FALSE(TouchGestureService::Running());
  EXPECT_EQ(Count(log, "Touch gesture service started."), 1u) << log;
  EXPECT_EQ(Count(log, "Touch gesture service already started."), 1u) << log;
}

}  // namespace
}  // namespace Helvar
