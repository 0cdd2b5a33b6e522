#include "flat/UiThread.h"
#include "helvar/INotification.h"
#include "helvar/api/Hlv1API.h"
#include "helvar/ui/NotifyIcon.h"
#include "helvar/ui/TrayIcon.h"

namespace {
// Kinds of notification kept for later versions of the interface.
HLVRESULT NotYetDefined() { return Helvar::E_NOTIMPL; }
}  // namespace

// The tray icon and the bubble are the toolkit's: other threads are
// refused like a missing one.

HLVRESULT Hlv1Balloon(const wchar_t* title, const wchar_t* text) {
  Helvar::UI::TrayIcon* tray = Helvar::OnUiThread() ? Helvar::UI::TrayIcon::GetInstance() : nullptr;
  if (!tray) return Helvar::E_FAIL;
  // Whether a notification server took it is not the caller's concern.
  tray->ShowBalloon(title ? wxString(title) : wxString(), text ? wxString(text) : wxString(), 0, 0);
  return Helvar::S_OK;
}

HLVRESULT Hlv1Notify(Helvar::INotification* notification) {
  if (!notification) return Helvar::E_INVALIDARG;
  Helvar::UI::NotifyIcon* bubble = Helvar::OnUiThread() ? Helvar::UI::NotifyIcon::GetInstance() : nullptr;
  if (!bubble || !bubble->Queue(notification)) return Helvar::E_FAIL;
  return Helvar::S_OK;
}

HLVRESULT Hlv1Toast() { return NotYetDefined(); }
HLVRESULT Hlv1Message() { return NotYetDefined(); }
HLVRESULT Hlv1Dialog() { return NotYetDefined(); }
