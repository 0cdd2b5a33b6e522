// Runs the tests in a copy of this program inside a temporary program
// folder (ProgramFolderCopy.h).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <vector>

#include "dialogs/preferences/tests/ProgramFolderCopy.h"

int main(int argc, char** argv) {
  std::vector<char*> original(argv, argv + argc + 1);
  testing::InitGoogleTest(&argc, argv);
  // Listing the cases (at build time) needs no display and no folder.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  if (!Helvar::testing::InProgramFolderCopy())
    return Helvar::testing::RunCopyInProgramFolder(original.data(), getenv("HLV_PROGRAM_DIR"));
  wxApp::SetInstance(new wxApp());
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 1;
  delete wxLog::SetActiveTarget(new wxLogStderr());
  wxSetAssertHandler([](const wxString& file, int line, const wxString& function, const wxString& condition,
                        const wxString& message) {
    ADD_FAILURE_AT(file.utf8_str(), line) << "toolkit assertion in " << function << ": " << condition << " "
                                          << message;
  });
  const int status = RUN_ALL_TESTS();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return status;
}
