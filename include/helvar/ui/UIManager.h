#pragma once
// The windowing side of the framework: started and stopped by the core,
// applies the UI settings, owns the theme switch, shows the start-up
// overlays and the message boxes, and is the process's animation timer and
// keeper of the interval timers. One instance; UI thread only.
#include <cstdint>

#include "helvar/Core.h"
#include "helvar/IConfig.h"
#include "helvar/Result.h"
#include "helvar/Uid.h"
#include "helvar/helvar_export.h"
#include "helvar/ui/IntervalTimer.h"
#include "helvar/ui/TimerListener.h"

namespace Helvar {

class IEventHandler;

namespace UI {
class ShellSteps;
class Window;
}  // namespace UI

class HELVAR_EXPORT UIManager : public UI::AnimatorTimer {
 public:
  static UIManager* INSTANCE;
  static UIManager* GetInstance() { return INSTANCE; }
  // The instance as the process's animation timer, or null.
  static UI::AnimatorTimer* GetAnimatorTimer() { return INSTANCE; }

  // The shell's steps (borrowed; they outlive the manager). Set before
  // Initial; null turns every shell step into nothing.
  static void SetShellSteps(UI::ShellSteps* steps);
  // The manager's steps in the core's order, for Core::SetUIManagerSteps.
  static UIManagerSteps& CoreSteps();

  static bool Initial();
  static void Cleanup();

  void Startup();
  void Config(IConfig& config);
  void Ready(const UID& themeId);
  void Shutdown();

  // Runs the theme chooser. E_PENDING: the switch waits until the launcher
  // has hidden (OnLauncherHidden).
  HLVRESULT ShowThemeBox();
  // The launcher calls this once it has hidden.
  void OnLauncherHidden();

  bool ShowSplash();
  bool ShowWarning();
  bool ShowInforming();
  // A theme box; a yes/no question nobody else can ask goes to the
  // toolkit's own dialog, so it is always answered. The answer is a button
  // id for a modal box, else the box's show status.
  HLVRESULT ShowMessageBox(UI::Window* parent, const wchar_t* text, const wchar_t* caption, std::int32_t style);

  bool SetIntervalTimer(int interval, IEventHandler* handler) { return intervalTimers_.Set(interval, handler); }
  bool KillIntervalTimer(int interval, IEventHandler* handler) { return intervalTimers_.Kill(interval, handler); }
  bool KillAnyIntervalTimer(IEventHandler* handler) { return intervalTimers_.KillAny(handler); }

  // Runs the animations, then renders one launcher frame in a 3D mode.
  void Notify() override;

  // The long-press time for a PressTimeout setting: 1, 2, 3 → 250, 500,
  // 1000 ms; anything else turns long presses off (0xFFFFFFFF).
  static std::uint32_t PressTimeoutMs(std::int32_t setting);

  UIManager(const UIManager&) = delete;
  UIManager& operator=(const UIManager&) = delete;

 private:
  UIManager();
  ~UIManager() override;

  bool SwitchTheme(const UID& id);

  UI::IntervalTimers intervalTimers_;
  bool overlayCreated_ = false;
  int themeSwitchPending_ = 0;
  UID pendingThemeId_;
};

}  // namespace Helvar
