// The launcher window's state, shutdown, boxes, the warning overlay and the
// interval timers.
#include <wx/window.h>

#include "helvar/Log.h"
#include "helvar/Resources.h"
#include "helvar/api/HostServices.h"
#include "helvar/ui/UIManager.h"
#include "host/LauncherSeam.h"

namespace Helvar {

// These three hand out the core's own log strings, so that every caller tags and formats its log
// lines alike.
const wchar_t* PrivateGetCoreLogTag() { return Log::TAG_CORE; }
const wchar_t* PrivateGetDestructLogTag() { return Log::TAG_DESTRUCT; }
const wchar_t* PrivateGetDestructLogFmt() { return Log::FMT_DESTRUCT; }

// E_FAIL means there is no launcher to close. S_FALSE means the launcher stays, either because
// g_modal_reference is set or because its close handler vetoed.
HLVRESULT PrivateShutdownHelvar() {
  wxWindow* launcher = CurrentLauncher().Window();
  if (!launcher) return E_FAIL;
  // Closing under a running dialog would pull the program from beneath it.
  if (g_modal_reference) return S_FALSE;
  // The launcher's close handler asks the user and shuts the framework down.
  return launcher->Close(false) ? S_OK : S_FALSE;
}

// Both arguments are ignored: the UI manager's overlay takes neither an owner nor a text.
HLVRESULT PrivateWarning(UI::Window*, const wchar_t*) {
  UIManager* manager = UIManager::GetInstance();
  return manager && manager->ShowWarning() ? S_OK : E_FAIL;
}

HLVRESULT PrivateThemeBox(UI::Window*) {
  UIManager* manager = UIManager::GetInstance();
  return manager ? manager->ShowThemeBox() : E_FAIL;
}

// The manager's answer is passed through, so a caller compares it with the id of a button. Without
// a manager the answer is E_FAIL.
HLVRESULT PrivateMessageBox(UI::Window* parent, const wchar_t* text, const wchar_t* caption, std::int32_t style) {
  UIManager* manager = UIManager::GetInstance();
  return manager ? manager->ShowMessageBox(parent, text, caption, style) : E_FAIL;
}

HLVRESULT PrivateSetTimer(int interval, IEventHandler* handler) {
  // An interval of 0 passes this check and is left to the manager to refuse, which gives E_FAIL
  // instead of E_INVALIDARG.
  if (!handler || interval < 0) return E_INVALIDARG;
  UIManager* manager = UIManager::GetInstance();
  if (!manager) return E_FAIL;
  return manager->SetIntervalTimer(interval, handler) ? S_OK : E_FAIL;
}

HLVRESULT PrivateKillTimer(int interval, IEventHandler* handler) {
  // The lower bound is -1 and not 0 because -1 stands for "whichever interval the handler is on".
  if (!handler || interval < -1) return E_INVALIDARG;
  UIManager* manager = UIManager::GetInstance();
  if (!manager) return E_FAIL;
  const bool removed =
      interval == -1 ? manager->KillAnyIntervalTimer(handler) : manager->KillIntervalTimer(interval, handler);
  return removed ? S_OK : E_FAIL;
}

std::uint32_t PrivateGetLauncherState() { return CurrentLauncher().State(); }

HLVRESULT PrivateShowLauncher(bool show) { return CurrentLauncher().Show(show); }

// E_FAIL covers both a missing launcher and one that cannot make room.
HLVRESULT PrivateRequestLauncherSpace(const UI::Rect& rect) {
  return CurrentLauncher().RequestDisplaySpace(rect) ? S_OK : E_FAIL;
}

UI::Window* PrivateGetRootWindow() { return CurrentLauncher().RootWindow(); }

wxWindow* PrivateGetMainWindow() { return CurrentLauncher().Window(); }

UI::WindowImpl* PrivateGetLauncherWindow() { return CurrentLauncher().ImplWindow(); }

}  // namespace Helvar
