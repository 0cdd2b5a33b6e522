#pragma once
// The body of a window test program's main, once GoogleTest has taken its
// flags: the toolkit started on the display scripts/xtest set up, then every
// case run inside it.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/debug.h>
#include <wx/init.h>
#include <wx/log.h>

#include "platform/DisplayScale.h"
#include "platform/window/ToolkitScale.h"

namespace hlv::platform::testing {

inline int RunTestsInToolkit(int argc, char** argv) {
  wxApp::SetInstance(new wxApp());
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 1;
  // As the programs start it, at the factor the resource library computes.
  FollowDesktopScale(ReadDisplayScaleFactor());
  // Warnings go to the test output, never into a message box; a failed
  // toolkit assertion fails the test instead of waiting for a click.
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

}  // namespace hlv::platform::testing
