// Runs the window tests inside an initialised toolkit on the display that
// scripts/xtest set up.
#include <gtest/gtest.h>

#include "platform/window/tests/ToolkitTestRun.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Listing the cases (at build time) needs no display.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  return hlv::platform::testing::RunTestsInToolkit(argc, argv);
}
