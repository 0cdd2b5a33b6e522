// The hotkey manager's ports on the desktop: the platform's hotkey grab on
// the launcher window, the hook thread, the touch-gesture service, /proc
// and the active window.
#include "platform/focus/ForegroundProcess.h"
#include "platform/hotkey/GlobalHotkey.h"
#include "shell/hotkey/HookThread.h"
#include "shell/hotkey/HotkeyPorts.h"
#include "shell/hotkey/LauncherLink.h"
#include "shell/hotkey/TouchGestureService.h"

namespace Helvar {

namespace {

// Forwards each request of the hotkey manager to the service that carries it out. The launcher
// window is looked up anew on every call, and grab and release share one id so that they refer to
// the same hotkey. The hook thread belongs to the ports object, whereas touch gestures go through
// static calls.
constexpr int kHotkeyId = 0;

class DesktopPorts final : public HotkeyPorts {
 public:
  bool LauncherExists() override { return LauncherLink::Window() != nullptr; }
  void RegisterHotkey(std::int32_t modifiers, std::uint8_t key) override {
    hlv::platform::RegisterHotKey(LauncherLink::Window(), kHotkeyId, modifiers, key);
  }
  void UnregisterHotkey() override { hlv::platform::UnregisterHotKey(LauncherLink::Window(), kHotkeyId); }
  bool StartHook(std::int32_t gestureType, const std::atomic<std::int32_t>& distance) override {
    return hook_.Start(gestureType, distance);
  }
  void StopHook() override { hook_.Stop(); }
  bool HookRunning() const override { return hook_.Running(); }
  void StartTouch() override { TouchGestureService::Start(); }
  void StopTouch() override { TouchGestureService::Stop(); }
  bool TouchRunning() const override { return TouchGestureService::Running(); }
  bool ExcludedProgramRuns(const ExcludedProcesses& excluded, bool foregroundOnly) override {
    // Checks the foreground process alone, so an excluded program in the background does not
    // count; otherwise one running anywhere is enough.
    if (foregroundOnly) return excluded.MatchesProcess(hlv::platform::ForegroundProcessId());
    return excluded.AnyRunning();
  }

 private:
  HookThread hook_;
};

}  // namespace

std::unique_ptr<HotkeyPorts> MakeDesktopPorts() { return std::make_unique<DesktopPorts>(); }

}  // namespace Helvar
