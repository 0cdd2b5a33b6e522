/*
 * Stands in for the desktop shell in UI manager tests: steps that act append a line to a shared
 * call list, while queries return whatever the test put in the public fields. Theme loads go to a
 * list of their own, and the state queries and the focus and capture steps add no line, so a test
 * can compare the whole call list exactly. A test sets the fields before it calls the manager and
 * reads the lists afterwards. Clearing a list between steps limits the comparison to what follows.
 */
#pragma once
// A desktop shell that records the UI manager's calls as one line each,
// keeps the 3D launcher's focus and capture windows and answers from fields
// the test sets.
#include <string>
#include <vector>

#include "helvar/Identifiers.h"
#include "helvar/ui/ShellSteps.h"

namespace Helvar {
namespace UI {

class RecordingShell final : public ShellSteps {
 public:
  void Startup() override { calls.push_back("Startup"); }
  void ConfigLauncher(IConfig&) override { calls.push_back("ConfigLauncher"); }
  void SetNotificationPosition(std::int32_t position) override {
    calls.push_back("SetNotificationPosition " + std::to_string(position));
  }
  void Shutdown() override { calls.push_back("Shutdown"); }
  bool HasThemeManager() override { return hasThemeManager; }
  // Each attempt is listed before its outcome is known, so failed loads count too. A null id
  // stands for the first theme and follows firstThemeLoads; another id loads only if it equals
  // registeredTheme. A failed load leaves currentTheme as it was.
  bool LoadTheme(const UID& id) override {
    loadedThemes.push_back(id);
    const bool known = IsNullUid(id) ? firstThemeLoads : id == registeredTheme;
    if (known) currentTheme = IsNullUid(id) ? registeredTheme : id;
    return known;
  }
  Window* CreateMessageBox(const wchar_t* caption, const wchar_t* text, std::int32_t style) override {
    calls.push_back("CreateMessageBox " + std::to_string(style));
    boxTexts.push_back(text ? text : L"");
    (void)caption;
    return makeBox ? makeBox() : nullptr;
  }
  bool LauncherExists() override { return launcherExists; }
  bool IsLauncherShown() override { return launcherShown; }
  bool IsLauncherAnimating() override { return launcherAnimating; }
  void HideLauncher() override { calls.push_back("HideLauncher"); }
  std::int32_t GetLauncherMode() override { return launcherMode; }
  void UpdateLauncherWindow() override { calls.push_back("UpdateLauncherWindow"); }
  wxWindow* GetLauncherWindow() override { return nullptr; }
  HLVRESULT FocusLauncherWindow(Window* window) override {
    focused = window;
    return S_OK;
  }
  HLVRESULT CaptureLauncherWindow(Window* window) override {
    captured = window;
    return S_OK;
  }
  HLVRESULT RunThemeChooser(int& result, UID& selected) override {
    calls.push_back("RunThemeChooser");
    // When the chooser does not open, both outputs keep the caller's values.
    if (!chooserOpens) return E_FAIL;
    result = chooserAnswer;
    selected = chooserSelection;
    return S_OK;
  }
  void CreateOverlay() override { calls.push_back("CreateOverlay"); }
  bool ShowOverlay(std::int32_t kind) override {
    calls.push_back("ShowOverlay " + std::to_string(kind));
    return true;
  }
  void DestroyOverlay() override { calls.push_back("DestroyOverlay"); }

  std::vector<std::string> calls;
  std::vector<std::wstring> boxTexts;  // the text of each box asked for
  std::vector<UID> loadedThemes;
  bool hasThemeManager = true;
  UID registeredTheme{};
  bool firstThemeLoads = true;
  UID currentTheme{};
  bool launcherExists = true;
  bool launcherShown = false;
  bool launcherAnimating = false;
  std::int32_t launcherMode = 1;
  bool chooserOpens = true;
  int chooserAnswer = 5103;
  UID chooserSelection{};
  // A plain function pointer, so a box maker cannot capture and has to hand its window to the test
  // through a global. Null means that the theme offers no box.
  Window* (*makeBox)() = nullptr;
  Window* focused = nullptr;   // the 3D launcher's focus window
  Window* captured = nullptr;  // and its capture
};

}  // namespace UI
}  // namespace Helvar
