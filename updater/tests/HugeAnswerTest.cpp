// Answers as large as the caps allow, through the real `Updater` under a
// window manager: a note of 45,000 links and a title of half a million
// characters still show the dialog soon, inside the screen.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "api/network/tests/ServerProcess.h"
#include "core/execute/tests/DesktopSandbox.h"
#include "platform/window/tests/XSession.h"
#include "updater/tests/UpdaterTestSupport.h"

namespace Helvar {
namespace Updater {
namespace test {
namespace {

using Helvar::test::DesktopSandbox;
using namespace hlv::platform::testing;
using std::chrono::seconds;

::testing::Environment* const sandbox = ::testing::AddGlobalTestEnvironment(new DesktopSandbox);

const int SCREEN_WIDTH = 1280, SCREEN_HEIGHT = 1024;

std::string ManyLinks(int count) {
  std::string note;
  for (int i = 0; i < count; ++i) note += "http://n.test/" + std::to_string(i) + " ";
  return note;
}

std::string LongTitle(std::size_t length) {
  std::string title;
  while (title.size() < length) title += "ZAQ Utils 0.4.0 ";
  return title.substr(0, length);
}

// The CPU time all threads of `pid` have used, in seconds: unlike the time
// on the wall, it does not grow when the machine is busy with other work.
double CpuSeconds(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::size_t name_end = stat.rfind(')');
  if (name_end == std::string::npos) return -1;
  // After the name (which may hold spaces) come the state, field 3, and on
  // to utime and stime, fields 14 and 15.
  std::istringstream fields(stat.substr(name_end + 1));
  std::string field;
  unsigned long long user = 0, system = 0;
  for (int number = 3; number <= 15 && fields >> field; ++number) {
    if (number == 14) user = std::stoull(field);
    if (number == 15) system = std::stoull(field);
  }
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct HugeAnswer {
  const char* name;
  std::string title, note;
  const char* reference;  // the dialog's picture, or null
};

class UpdaterHugeAnswer : public ::testing::TestWithParam<HugeAnswer> {
 protected:
  ProgramFolder folder_;
  ScenarioServers servers_{folder_};
};

TEST_P(UpdaterHugeAnswer, ShowsTheDialogWithinTwoCpuSecondsInsideTheScreen) {
  const HugeAnswer& huge = GetParam();
  const std::string details = Details(huge.title, "https://example.invalid/update", huge.note);
  ASSERT_LT(details.size(), std::size_t(1) << 20) << "the answer must stay under the updater's cap";
  servers_.Serve({{LIST, Body(CoreList("0.3.2.44201"))}, {CHECK, Body(details)}});
  const std::string record = DesktopSandbox::NewRecord();
  UpdaterRun run(folder_, 0);

  // The program's CPU from the line it writes just before it builds the
  // dialog to the dialog's map: a dialog slow to build from a huge answer
  // costs seconds of it on any machine, a busy one only waits longer.
  const auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(10)); };
  ASSERT_TRUE(PollUntil([&] { return run.ErrorText().find("update found: 1") != std::string::npos; }, pause, 60))
      << run.ErrorText();
  const double found = CpuSeconds(run.pid());
  const std::string window = WaitForWindow("New Version Available", seconds(60));
  const double mapped = CpuSeconds(run.pid());
  ASSERT_FALSE(window.empty()) << run.ErrorText();
  ASSERT_GE(found, 0.0);
  EXPECT_LT(mapped - found, 2.0) << "CPU seconds from the answer to the dialog";

  const ScreenBox box = WindowBox(window);
  EXPECT_TRUE(box.x >= 0 && box.y >= 0 && box.x + box.width <= SCREEN_WIDTH && box.y + box.height <= SCREEN_HEIGHT)
      << box;
  if (huge.reference) {
    EXPECT_TRUE(ScreenMatchesReference([&] { return WindowBox(window); }, huge.reference, "10%", 0.01));
  }

  ClickVisit(window);
  ASSERT_TRUE(run.Wait(seconds(30))) << run.ErrorText();
  EXPECT_FALSE(run.Signalled());
  const std::vector<std::string> opened = DesktopSandbox::WaitForRecord(record);
  ASSERT_EQ(opened.size(), 2u) << run.ErrorText();
  EXPECT_EQ(opened[1], "https://example.invalid/update");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UpdaterHugeAnswer,
    ::testing::Values(HugeAnswer{"NoteOfFortyFiveThousandLinks", "Core 0.3.2.44201", ManyLinks(45000), nullptr},
                      HugeAnswer{"TitleOfHalfAMillionCharacters", LongTitle(500000), "Fixes.",
                                 "updater/tests/references/update-dialog-long-title.png"}),
    [](const ::testing::TestParamInfo<HugeAnswer>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace test
}  // namespace Updater
}  // namespace Helvar
