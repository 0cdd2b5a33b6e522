#pragma once
// The framework started in this test program's temporary program folder
// (PrefsTestMain.cpp) over a recording shell, with helpers that find the
// frame's controls by name and drive them with real clicks and keys.
#include <gtest/gtest.h>

#include <wx/listctrl.h>
#include <wx/toolbar.h>
#include <wx/window.h>

#include <functional>
#include <map>
#include <string>

#include "helvar/dialogs/PreferenceFrame.h"
#include "ui/manager/tests/RecordingShell.h"

namespace Helvar {
namespace testing {

class PrefsTest : public ::testing::Test {
 protected:
  void TearDown() override;

  static std::string Program();
  static std::string Configs();
  static std::string Root();
  static void WriteFile(const std::string& path, const std::string& text);
  static std::string ReadFile(const std::string& path);
  static bool Exists(const std::string& path);
  // "core.xml" with these catalogs' properties: {catalog, {key, value}};
  // a value starting with "<value>" is an array's elements.
  static std::string SettingsXml(const std::map<std::string, std::map<std::string, std::string>>& catalogs,
                                 const std::string& extra = "");

  // Writes `files` into Configs, then brings the core up.
  void StartCore(const std::map<std::string, std::string>& files = {});
  void StopCore();

  // A new frame on `panel`, shown and mapped.
  PreferenceFrame* Open(int panel, wxWindow* parent = nullptr);
  // The title of the page the frame shows; empty when none.
  static wxString ShownPage(wxWindow* frame);
  static wxWindow* ShownPanel(wxWindow* frame);
  // The control named `name` on the shown page (or anywhere in `within`).
  template <typename T>
  static T* Find(const wxString& name, wxWindow* within) {
    return dynamic_cast<T*>(wxWindow::FindWindowByName(name, within));
  }

  // Lets the toolkit run until `done` holds (false after `seconds`).
  static bool Pump(const std::function<bool()>& done, double seconds = 10);
  // Clicks the middle of `window` until `done` holds.
  static bool ClickUntil(wxWindow* window, const std::function<bool()>& done);
  // Clicks the tool `id` of `bar` until `done` holds.
  static bool ClickToolUntil(wxToolBar* bar, int id, const std::function<bool()>& done);
  // Clicks row `row` of `list` until it is selected.
  static bool SelectRow(wxListCtrl* list, long row);
  static wxToolBar* Commands(wxWindow* frame);
  static wxToolBar* Selectors(wxWindow* frame);
  static int ToolId(wxToolBar* bar, const wxString& label);
  // Whether a top-level window titled `title` is open.
  static bool FrameOpen(const wxString& title = "Preferences - ZAQ Utils");

  // Runs `action` while no file of this process may grow (a full disk).
  static void OnAFullDisk(const std::function<void()>& action);

  // A stored value read by xmllint; "<missing>" when there is none.
  static std::string Stored(const std::string& file, const std::string& catalog, const std::string& key);
  // What xmllint's --xpath prints for `expression`, without its line end.
  static std::string XPath(const std::string& file, const std::string& expression);
  static std::string Sha256(const std::string& path);

  // The client area of `window` against references/<name>.png, once two
  // captures with turns of the loop between them agree.
  static ::testing::AssertionResult LooksLike(wxWindow* window, const std::string& name);

  UI::RecordingShell shell_;
};

}  // namespace testing
}  // namespace Helvar
