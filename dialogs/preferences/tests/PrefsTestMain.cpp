// Runs the tests in a copy of this program inside a temporary program
// folder (ProgramFolderCopy.h).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <vector>

#include "dialogs/preferences/tests/ProgramFolderCopy.h"
#include "platform/window/tests/ToolkitTestRun.h"

int main(int argc, char** argv) {
  std::vector<char*> original(argv, argv + argc + 1);
  testing::InitGoogleTest(&argc, argv);
  // Listing the cases (at build time) needs no display and no folder.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  if (!Helvar::testing::InProgramFolderCopy())
    return Helvar::testing::RunCopyInProgramFolder(original.data(), getenv("HLV_PROGRAM_DIR"));
  return hlv::platform::testing::RunTestsInToolkit(argc, argv);
}
