/*
 * Stands in for the launcher and the settings dialogs in tests. Each fake puts itself in place
 * when constructed and restores the default seam when destroyed, so no two of a kind should
 * overlap. Tests set the public fields to steer the answers and read the recorded calls
 * afterwards.
 */
#pragma once
// A launcher window and settings dialogs that record what the host
// services ask of them.
#include <string>
#include <vector>

#include <wx/frame.h>

#include "helvar/DataInfo.h"
#include "host/DialogSeam.h"
#include "host/LauncherSeam.h"

namespace Helvar {

class FakeLauncher final : public LauncherSeam {
 public:
  FakeLauncher() { SetLauncherSeam(this); }
  ~FakeLauncher() { SetLauncherSeam(nullptr); }

  wxWindow* Window() override { return window; }
  std::uint32_t State() override { return window ? state : 0; }
  HLVRESULT Show(bool show) override {
    if (!window) return E_FAIL;
    shows.push_back(show);
    return S_OK;
  }
  bool RequestDisplaySpace(const UI::Rect&) override { return window && spaceGranted; }
  UI::Window* RootWindow() override { return nullptr; }
  UI::WindowImpl* ImplWindow() override { return nullptr; }

  // Null at the start, so a test begins without a launcher. The fake does not destroy the window
  // it is given.
  wxWindow* window = nullptr;
  std::uint32_t state = 1;
  bool spaceGranted = true;
  std::vector<bool> shows;
};

class FakeDialogs final : public DialogSeam {
 public:
  FakeDialogs() { SetDialogSeam(this); }
  ~FakeDialogs() { SetDialogSeam(nullptr); }

  bool ShowPreference(wxWindow* parent, PREF_PANEL::ID panel) override {
    calls.push_back("ShowPreference " + std::to_string(panel));
    parents.push_back(parent);
    return true;
  }
  bool EditItem(wxWindow* parent, const IconShopConfig&, ItemSettings& settings) override {
    calls.push_back("EditItem");
    parents.push_back(parent);
    // Recorded before the answer is chosen, so a test can check what the dialog was given even
    // when it is cancelled.
    seen = settings;
    if (!ok) return false;
    settings = edited;
    return true;
  }
  bool PickData(wxWindow*, DataInfo& info) override {
    calls.push_back("PickData");
    if (!ok) {
      info.value = 999;  // a cancelled dialog may have touched its copy
      return false;
    }
    info = picked;
    return true;
  }
  void ShowPluginInfo(wxWindow*, Plugin*) override { calls.push_back("ShowPluginInfo"); }
  wxWindow* CreateActionOptionPanel(wxWindow*, bool) override { return nullptr; }

  // Steers EditItem and PickData; ShowPreference answers true regardless.
  bool ok = true;
  ItemSettings seen;
  ItemSettings edited;
  DataInfo picked;
  std::vector<std::string> calls;
  // Filled by ShowPreference and EditItem only, so its indexes need not match those of `calls`.
  std::vector<wxWindow*> parents;
};

}  // namespace Helvar
