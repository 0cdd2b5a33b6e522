// Runs the window tests inside an initialised toolkit on the display that
// scripts/xtest set up.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  wxApp::SetInstance(new wxApp());
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 1;
  // Warnings go to the test output, never into a message box.
  delete wxLog::SetActiveTarget(new wxLogStderr());
  int status = RUN_ALL_TESTS();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return status;
}
