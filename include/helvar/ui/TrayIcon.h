#pragma once
// The program's icon in the desktop's notification area: a left click shows
// or hides the launcher, a right click opens the framework menu, and
// plug-ins show balloons through it (desktop notifications). Made by the
// UI manager's start-up, one instance between Initial and Cleanup. UI
// thread only.
#include <wx/notifmsg.h>
#include <wx/taskbar.h>

#include <memory>

#include "helvar/helvar_export.h"

namespace Helvar {
namespace UI {

class HELVAR_EXPORT TrayIcon : public wxTaskBarIcon {
 public:
  static TrayIcon* INSTANCE;
  static TrayIcon* GetInstance() { return INSTANCE; }
  // True also when the desktop has no notification area (one warning; the
  // program runs on without the icon showing).
  static bool Initial();
  static void Cleanup();

  // The menu's command ids, drawn once when the library loads.
  static const int ID_MENU_DISABLE;
  static const int ID_MENU_LOCK;
  static const int ID_MENU_THEME;
  static const int ID_MENU_PREFERENCE;
  static const int ID_MENU_EXIT;

  using wxTaskBarIcon::SetIcon;
  bool SetIcon(const wxIcon& icon, const wxString& tooltip, const wxString& aboutText);
  // A desktop notification. msec 0 leaves the time-out to the notification
  // server; flags are wxICON_* (0: the server's default icon).
  bool ShowBalloon(const wxString& title, const wxString& text, unsigned msec, int flags);

  const wxString& GetToolTip() const { return tooltip_; }
  const wxString& GetAboutText() const { return aboutText_; }

  // The framework menu, owned by the caller (the toolkit deletes it after
  // showing it); null while a modal window is up.
  wxMenu* CreatePopupMenu() override;

  ~TrayIcon() override;

 protected:
  TrayIcon();

 private:
  void OnRelease(wxTaskBarIconEvent& event);
  void OnDisable(wxCommandEvent& event);
  void OnLock(wxCommandEvent& event);
  void OnTheme(wxCommandEvent& event);
  void OnPreference(wxCommandEvent& event);
  void OnExit(wxCommandEvent& event);
  void OnAbout(wxCommandEvent& event);
  void OnDisableUpdate(wxUpdateUIEvent& event);
  void OnLockUpdate(wxUpdateUIEvent& event);

  wxString tooltip_;
  wxString aboutText_;
  // Reused for every balloon, so that one object never piles up per call.
  std::unique_ptr<wxNotificationMessage> balloon_;

  wxDECLARE_EVENT_TABLE();
};

}  // namespace UI
}  // namespace Helvar
