#pragma once
// What the hotkey manager does to the world outside it: the launcher's
// hotkey, the gesture hook thread, the touch-gesture service and the look
// at running programs. Tests
// put a recording fake in its place.
#include <atomic>
#include <cstdint>
#include <memory>

#include "shell/hotkey/ExcludedProcesses.h"

namespace Helvar {

class HotkeyPorts {
 public:
  virtual ~HotkeyPorts() = default;

  virtual bool LauncherExists() = 0;
  // Hotkey id 0 on the launcher window. A refusal (no key for the code,
  // another program holds it) is logged by the platform and not reported.
  virtual void RegisterHotkey(std::int32_t modifiers, std::uint8_t key) = 0;
  virtual void UnregisterHotkey() = 0;

  // The hook thread recognising `gestureType`, reading the distance on each
  // release (the manager changes it while the thread runs). False when it
  // cannot start.
  virtual bool StartHook(std::int32_t gestureType, const std::atomic<std::int32_t>& distance) = 0;
  // Cooperative; a thread that does not end is logged and left.
  virtual void StopHook() = 0;
  virtual bool HookRunning() const = 0;

  // The touch-gesture service, which logs its own start and stop.
  virtual void StartTouch() = 0;
  virtual void StopTouch() = 0;
  virtual bool TouchRunning() const = 0;

  // Whether an excluded program runs (foregroundOnly: is the program of
  // the active window).
  virtual bool ExcludedProgramRuns(const ExcludedProcesses& excluded, bool foregroundOnly) = 0;
};

// The real ones: the launcher window, the platform's hook and /proc.
std::unique_ptr<HotkeyPorts> MakeDesktopPorts();

}  // namespace Helvar
