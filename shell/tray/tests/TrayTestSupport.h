#pragma once
// A tray link that records what the tray icon asks of the launcher, and
// waiting on the display with a deadline.
#include <wx/app.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "helvar/IConfig.h"
#include "platform/window/tests/XSession.h"
#include "shell/tray/TrayLink.h"

namespace Helvar {
namespace UI {
namespace test {

class RecordingLink final : public TrayLink {
 public:
  bool HasLauncher() override { return launcher; }
  bool IsLauncherShown() override { return shown; }
  bool IsLauncherAnimating() override { return animating; }
  void ShowLauncher() override { calls.push_back("show"); }
  void HideLauncher() override { calls.push_back("hide"); }
  void CloseLauncher() override { calls.push_back("close"); }
  wxWindow* LauncherWindow() override { return nullptr; }
  bool IsLocked() override { return locked; }
  void EnterLockMode(bool lock) override { calls.push_back(lock ? "lock" : "unlock"); }
  IConfig* CoreConfig() override { return config; }
  bool SaveCoreConfig() override { return config && config->Save(); }
  void ShowInforming() override { calls.push_back("informing"); }
  void ShowThemeBox() override { calls.push_back("theme box"); }
  bool HotkeysEnabled(bool& enabled) override {
    enabled = hotkeysEnabled;
    return hotkeyManager;
  }
  void EnableHotkeys(bool on) override { calls.push_back(on ? "hotkeys on" : "hotkeys off"); }

  bool launcher = true;
  bool shown = false;
  bool animating = false;
  bool locked = false;
  IConfig* config = nullptr;
  bool hotkeyManager = false;
  bool hotkeysEnabled = true;
  std::vector<std::string> calls;
};

// Pumps the toolkit until `done` holds or `seconds` pass; true when it held.
inline bool WaitFor(const std::function<bool()>& done, double seconds = 20) {
  return hlv::platform::testing::PollUntil(
      done,
      [] {
        hlv::platform::testing::Settle();
        wxTheApp->ProcessPendingEvents();
        wxMilliSleep(10);
      },
      seconds);
}

}  // namespace test
}  // namespace UI
}  // namespace Helvar
