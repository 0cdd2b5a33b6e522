#pragma once
// Turns input anywhere on the desktop into launcher requests: the launcher
// hotkey toggles the launcher, a mouse or touch gesture only shows it. While an
// excluded program runs (or is in front) the gestures pause; the hotkey
// stays. Settings come from the "Hotkey" catalog of "core.xml". UI thread
// only.
#include <atomic>
#include <cstdint>
#include <memory>

#include "helvar/Core.h"
#include "helvar/IConfig.h"
#include "helvar/helvar_export.h"

namespace Helvar {

class HotkeyPorts;
class ProcessDetectTimer;

class HELVAR_EXPORT HotkeyManager {
 public:
  static bool Initial();
  static bool Cleanup();
  static HotkeyManager* GetInstance() { return INSTANCE; }
  // What zaq-utils registers with Core::SetHotkeyManagerSteps.
  static HotkeyManagerSteps& CoreSteps();

  // Re-applies every setting, restarting the gesture hook.
  void Config(const IConfig& config);
  // Switches hotkey and gestures on or off together; always true.
  bool Enable(bool on);
  bool IsEnabled() const { return enabled_; }

  // The process-detection check (the timer's work): pauses the gesture
  // hook while an excluded program runs, resumes it after, and tells the
  // handlers bound to the state event (codes 3 and 2).
  void CheckProcesses();

  std::int32_t GetGestureType() const { return gestureType_.load(); }
  std::int32_t GetGestureDistance() const { return gestureDistance_.load(); }
  std::int32_t GetHotkeyModifiers() const { return hotkeyModifiers_; }
  std::uint8_t GetHotkeyKey() const { return hotkeyKey_; }
  bool IsHookRunning() const;

  static HotkeyManager* INSTANCE;

  HotkeyManager(const HotkeyManager&) = delete;
  HotkeyManager& operator=(const HotkeyManager&) = delete;

 private:
  friend class HotkeyManagerTestAccess;
  explicit HotkeyManager(std::unique_ptr<HotkeyPorts> ports);
  ~HotkeyManager();

  void ApplyHotkey(std::int32_t modifiers, std::uint8_t key);
  void StopHook();

  std::unique_ptr<HotkeyPorts> ports_;
  bool enabled_ = false;
  // Read by the hook thread while the UI thread configures.
  std::atomic<std::int32_t> gestureType_{0};
  std::atomic<std::int32_t> gestureDistance_{250};
  std::int32_t hotkeyModifiers_ = 0;
  std::uint8_t hotkeyKey_ = 0;
  std::unique_ptr<ProcessDetectTimer> processTimer_;
};

}  // namespace Helvar
