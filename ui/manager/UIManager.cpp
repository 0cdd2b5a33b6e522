/*
 * Runs the UI manager's life from creation to release and forwards the visual work to a
 * replaceable set of shell steps. Initial creates the single instance, Startup and Config prepare
 * it, Shutdown takes down windows, listeners and timers, and Cleanup frees the instance. The shell
 * may be absent, so its pointer is tested before use. The overlayCreated_ flag is shared by the
 * constructor, Shutdown and Cleanup, so that an overlay is destroyed only if it was created here,
 * and only once.
 */
#include "helvar/ui/UIManager.h"

#include <wx/app.h>
#include <wx/tooltip.h>

#include <new>

#include "UIManagerLog.h"
#include "helvar/CoreSettings.h"
#include "helvar/Identifiers.h"
#include "helvar/ui/BoxBase.h"
#include "helvar/ui/ShellSteps.h"
#include "helvar/ui/Window.h"
#include "ui/canvas/UiThread.h"
#include "ui/font/FontEngine.h"
#include "ui/window/WindowImpl.h"

namespace Helvar {

UIManager* UIManager::INSTANCE = nullptr;

UI::ShellSteps* UIManagerShell() { return UI::GetShellSteps(); }

void UIManager::SetShellSteps(UI::ShellSteps* steps) { UI::SetShellSteps(steps); }

// The shell steps must be set before Initial, since the overlay is created only here.
UIManager::UIManager() : pendingThemeId_(HLV_ID_NULL) {
  UI::ShellSteps* shell = UIManagerShell();
  if (!shell) return;
  shell->CreateOverlay();
  overlayCreated_ = true;
}

UIManager::~UIManager() = default;

// A repeated call succeeds without doing anything. The font engine comes first, so when it fails
// no instance exists and no idle handler is bound.
bool UIManager::Initial() {
  HLV_ASSERT_UI_THREAD();
  SayUI(LOG::INFORMATION, L"Initializing UI manager...");
  if (INSTANCE) {
    SayUI(LOG::WARNING, L"UI manager already initialized.");
    return true;
  }
  if (!UI::FontEngine::Initial()) {
    SayUI(LOG::ERROR, L"UI manager not initialized.");
    return false;
  }
  INSTANCE = new (std::nothrow) UIManager();
  if (!INSTANCE) {
    SayUI(LOG::ERROR, L"UI manager not initialized.");
    return false;
  }
  // Destroyed windows are freed from the application's idle time.
  if (wxAppConsole* app = wxAppConsole::GetInstance()) app->Bind(wxEVT_IDLE, &UI::Window::HandleIdle);
  SayUI(LOG::INFORMATION, L"UI manager initialized.");
  return true;
}

void UIManager::Startup() {
  SayUI(LOG::DEBUG, L"Starting UI manager...");
  if (UI::ShellSteps* shell = UIManagerShell()) shell->Startup();
}

// Any setting other than 1 to 3, including 0 and negative values, gives the largest 32-bit count,
// about 49.7 days in milliseconds.
std::uint32_t UIManager::PressTimeoutMs(std::int32_t setting) {
  switch (setting) {
    case 1: return 250;
    case 2: return 500;
    case 3: return 1000;
    default: return 0xFFFFFFFFu;
  }
}

void UIManager::Config(IConfig& config) {
  SayUI(LOG::DEBUG, L"Configuring UI manager...");
  UI::WindowImpl::SetPressTimeout(PressTimeoutMs(CoreSettings::General::PressTimeout.Read(config)));
  // GTK may ignore the timing calls; the switch itself works.
  wxToolTip::SetAutoPop(10000);
  wxToolTip::SetDelay(100);
  wxToolTip::Enable(CoreSettings::General::ToolTips.Read(config));
  // Press timeout and tooltips above apply even without a shell; only the launcher and
  // notification settings need one.
  UI::ShellSteps* shell = UIManagerShell();
  if (!shell) return;
  if (shell->LauncherExists()) shell->ConfigLauncher(config);
  shell->SetNotificationPosition(CoreSettings::Appearance::NotificationPosition.Read(config));
}

void UIManager::Shutdown() {
  SayUI(LOG::DEBUG, L"Shutting down UI manager...");
  UI::ShellSteps* shell = UIManagerShell();
  if (shell) shell->Shutdown();
  // No animation will finish the boxes still up (the start-up greeting, a
  // plug-in's notice): their windows go with the launcher's, and Cleanup
  // frees them.
  UI::BoxBase::DestroyOpenBoxes();
  Stop();
  RemoveAllListeners();
  intervalTimers_.Clear();
  if (shell && overlayCreated_) shell->DestroyOverlay();
  // Cleared so that Cleanup does not destroy the overlay a second time.
  overlayCreated_ = false;
}

void UIManager::Cleanup() {
  SayUI(LOG::INFORMATION, L"Cleaning up UI manager...");
  // No idle time may follow: the windows destroyed by the shell's clean-up
  // are freed here.
  wxIdleEvent lastIdle;
  UI::Window::HandleIdle(lastIdle);
  if (wxAppConsole* app = wxAppConsole::GetInstance()) app->Unbind(wxEVT_IDLE, &UI::Window::HandleIdle);
  UIManager* manager = INSTANCE;
  // Cleared before the delete, so code that runs during destruction finds no instance instead of a
  // half-destroyed one.
  INSTANCE = nullptr;
  if (!manager) return;
  UI::ShellSteps* shell = UIManagerShell();
  // Still true only if Shutdown did not run before.
  if (shell && manager->overlayCreated_) shell->DestroyOverlay();
  manager->intervalTimers_.Clear();
  delete manager;
}

// The base class does its own tick first, whether or not there is a launcher to update.
void UIManager::Notify() {
  AnimatorTimer::Notify();
  UI::ShellSteps* shell = UIManagerShell();
  if (!shell || !shell->LauncherExists()) return;
  const std::int32_t mode = shell->GetLauncherMode();
  if (mode == 2 || mode == 3) shell->UpdateLauncherWindow();
}

}  // namespace Helvar
