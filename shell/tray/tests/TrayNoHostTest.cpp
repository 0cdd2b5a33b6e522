// Without a notification area the tray icon warns once and the program
// goes on: its balloons and commands still work.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/log/tests/StdoutCapture.h"
#include "helvar/Log.h"
#include "helvar/ui/TrayIcon.h"
#include "shell/tray/tests/TrayTestSupport.h"

namespace Helvar {
namespace UI {
namespace {

TEST(TrayNoHostTest, OneWarningAndTheIconLives) {
  ASSERT_FALSE(wxTaskBarIcon::IsAvailable());
  Log::INSTANCE.SetLogLevel(LOG::VERBOSE);
  StdoutCapture capture;
  ASSERT_TRUE(TrayIcon::Initial());
  TrayIcon* tray = TrayIcon::GetInstance();
  ASSERT_NE(tray, nullptr);
  test::WaitFor([] { return false; }, 0.2);
  // A second start only says so.
  EXPECT_TRUE(TrayIcon::Initial());
  EXPECT_EQ(TrayIcon::GetInstance(), tray);
  TrayIcon::Cleanup();
  test::WaitFor([] { return false; }, 0.1);
  const auto lines = capture.Lines();
  const auto warnings = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.rfind("[W] <Helvar> : No notification area", 0) == 0;
  });
  EXPECT_EQ(warnings, 1);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "[W] <Helvar> : Tray icon already initialized."), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "[I] <Helvar> : Cleaning up tray icon..."), lines.end());
  EXPECT_EQ(TrayIcon::GetInstance(), nullptr);
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
