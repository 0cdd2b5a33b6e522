#include "helvar/HotkeyManager.h"

#include <new>

#include "helvar/CoreSettings.h"
#include "helvar/Event.h"
#include "helvar/EventManager.h"
#include "helvar/Log.h"
#include "platform/hotkey/GlobalHotkey.h"
#include "shell/hotkey/HotkeyPorts.h"
#include "shell/hotkey/ProcessDetectTimer.h"

namespace Helvar {

HotkeyManager* HotkeyManager::INSTANCE = nullptr;

namespace {

void LogLine(LOG::LEVEL level, const wchar_t* text) { Log::GetInstance().Message(level, Log::TAG_CORE, text); }

std::int32_t DistanceOfSensitivity(std::int32_t sensitivity) {
  switch (sensitivity) {
    case 0: return 500;
    case 2: return 125;
    default: return 250;
  }
}

// The hook paused (3) or resumed (2), told at once to every handler bound
// to the state event.
void SendHookState(std::int32_t code) {
  EventManager* events = EventManager::GetInstance();
  if (!events) return;
  Event event(EVENT::STATE, 48);
  event.code = code;
  events->ProcessEvent(nullptr, event);
}

}  // namespace

HotkeyManager::HotkeyManager(std::unique_ptr<HotkeyPorts> ports) : ports_(std::move(ports)) {}

HotkeyManager::~HotkeyManager() = default;

bool HotkeyManager::Initial() {
  LogLine(LOG::INFORMATION, L"Initializing hotkey manager...");
  if (INSTANCE) {
    LogLine(LOG::WARNING, L"Hotkey manager already initialized.");
    return true;
  }
  INSTANCE = new (std::nothrow) HotkeyManager(MakeDesktopPorts());
  if (!INSTANCE) {
    LogLine(LOG::ERROR, L"Hotkey manager not initialized.");
    return false;
  }
  LogLine(LOG::INFORMATION, L"Hotkey manager initialized.");
  return true;
}

bool HotkeyManager::Cleanup() {
  LogLine(LOG::INFORMATION, L"Cleaning up hotkey manager...");
  if (!INSTANCE) return true;
  INSTANCE->ports_->StopTouch();
  INSTANCE->StopHook();
  INSTANCE->processTimer_.reset();
  delete INSTANCE;
  INSTANCE = nullptr;
  return true;
}

void HotkeyManager::Config(const IConfig& config) {
  LogLine(LOG::DEBUG, L"Configuring hotkey manager...");
  namespace Setting = CoreSettings::Hotkey;
  const bool enable = Setting::Enable.Read(config);
  const bool processDetect = Setting::ProcessDetect.Read(config);
  const bool foregroundOnly = Setting::ForegroundProcessOnly.Read(config);
  const wxString hotkeyChar = Setting::HotkeyChar.Read(config);
  const std::int32_t hotkeyType = Setting::HotkeyType.Read(config);
  const std::int32_t gestureType = Setting::GestureType.Read(config);
  Setting::RemapType.Read(config);  // kept in the file, used by nothing
  gestureDistance_.store(DistanceOfSensitivity(Setting::GestureSensitive.Read(config)));
  const wxArrayString excludeProcess = Setting::ExcludeProcess.Read(config);

  // Only the low byte of the first character names the key. A letter names
  // its key whatever its case: the key codes of lower-case letters are
  // other keys (F1 to F12 among them), and the General page shows a
  // hand-written "s" as the "S" it then saves.
  std::uint8_t key = hotkeyChar.empty() ? 0 : static_cast<std::uint8_t>(hotkeyChar[0].GetValue() & 0xFF);
  if (key >= 'a' && key <= 'z') key = static_cast<std::uint8_t>(key - 'a' + 'A');
  // A type without any of the four modifier bits would take the bare key
  // from every window: it means no hotkey, as 0 does.
  if ((hotkeyType & hlv::platform::hotkey_modifier::kAny) == 0) {
    ApplyHotkey(0, 0);
  } else if (key != 0) {
    ApplyHotkey(hotkeyType, key);
  }

  gestureType_.store(gestureType);
  Enable(enable);

  if (processDetect) {
    if (!processTimer_) processTimer_ = std::make_unique<ProcessDetectTimer>(*this);
    processTimer_->Configure(ExcludedProcesses(excludeProcess), foregroundOnly);
    CheckProcesses();
    processTimer_->Start(ProcessDetectTimer::INTERVAL_MS);
  } else {
    processTimer_.reset();
  }
}

void HotkeyManager::ApplyHotkey(std::int32_t modifiers, std::uint8_t key) {
  const bool registered = ports_->LauncherExists() && enabled_ && hotkeyModifiers_ != 0;
  if (registered) ports_->UnregisterHotkey();
  hotkeyModifiers_ = modifiers;
  hotkeyKey_ = key;
  if (modifiers != 0 && ports_->LauncherExists() && enabled_) ports_->RegisterHotkey(modifiers, key);
}

bool HotkeyManager::Enable(bool on) {
  StopHook();
  if (ports_->LauncherExists() && enabled_ && hotkeyModifiers_ != 0) ports_->UnregisterHotkey();
  if (on) {
    if (gestureType_.load() != 0) ports_->StartHook(gestureType_.load(), gestureDistance_);
    if (ports_->LauncherExists() && hotkeyModifiers_ != 0) ports_->RegisterHotkey(hotkeyModifiers_, hotkeyKey_);
    // Every saved configuration enables again; the touch service has no
    // setting to take up, and a running one stays as it is.
    if (!ports_->TouchRunning()) ports_->StartTouch();
  } else {
    ports_->StopTouch();
  }
  enabled_ = on;
  return true;
}

void HotkeyManager::StopHook() {
  if (ports_->HookRunning()) ports_->StopHook();
}

bool HotkeyManager::IsHookRunning() const { return ports_->HookRunning(); }

void HotkeyManager::CheckProcesses() {
  if (!enabled_ || !processTimer_) return;
  const bool found = ports_->ExcludedProgramRuns(processTimer_->Excluded(), processTimer_->ForegroundOnly());
  if (!found) {
    if (ports_->HookRunning() || gestureType_.load() == 0) return;
    if (ports_->StartHook(gestureType_.load(), gestureDistance_)) SendHookState(2);
  } else if (ports_->HookRunning()) {
    ports_->StopHook();
    SendHookState(3);
  }
}

}  // namespace Helvar
