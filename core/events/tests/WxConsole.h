#pragma once
// A console wxWidgets application for tests: gives queued events an
// application to wait in, without a display. Pump() delivers them on the
// calling (main) thread.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

namespace Helvar::test {

class WxConsole : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_TRUE(wxInitialize()); }
  void TearDown() override { wxUninitialize(); }

  static void Pump() { wxAppConsole::GetInstance()->ProcessPendingEvents(); }
};

}  // namespace Helvar::test
