#include "helvar/ui/TrayIcon.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include <new>

#include "helvar/Core.h"
#include "helvar/CoreSettings.h"
#include "helvar/IConfig.h"
#include "helvar/Log.h"
#include "helvar/Resources.h"
#include "helvar/Utils.h"
#include "shell/preference/PreferenceLink.h"
#include "shell/tray/TrayLink.h"
#include "ui/window/AppIcon.h"

namespace Helvar {
namespace UI {

TrayIcon* TrayIcon::INSTANCE = nullptr;

const int TrayIcon::ID_MENU_DISABLE = wxNewId();
const int TrayIcon::ID_MENU_LOCK = wxNewId();
const int TrayIcon::ID_MENU_THEME = wxNewId();
const int TrayIcon::ID_MENU_PREFERENCE = wxNewId();
const int TrayIcon::ID_MENU_EXIT = wxNewId();

// The ids are run-time values, so the table binds the handlers from the
// constructor instead; OnAbout keeps its place on the toolkit's "no id",
// which no menu entry carries.
wxBEGIN_EVENT_TABLE(TrayIcon, wxTaskBarIcon)
  EVT_MENU(wxID_NONE, TrayIcon::OnAbout)
wxEND_EVENT_TABLE()

namespace {

void Say(LOG::LEVEL level, const wchar_t* message) { Log::INSTANCE.Message(level, Log::TAG_CORE, L"%ls", message); }

bool ModalWindowUp() { return g_modal_reference != nullptr; }

wxString ProgramFolder() {
  if (Utils* utils = Utils::GetInstance()) return utils->GetAppPath();
  return Utils::LoadAppPath();
}

// The generated tray picture, or the program's drawn icon without one.
wxIcon TrayPicture() {
  const wxString path = ProgramFolder() + "/Images/icon/tray.png";
  if (wxFileName::FileExists(path)) {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
    wxImage image;
    if (image.LoadFile(path, wxBITMAP_TYPE_PNG) && image.IsOk()) {
      wxIcon icon;
      icon.CopyFromBitmap(wxBitmap(image));
      if (icon.IsOk()) return icon;
    }
  }
  return AppIcon();
}

wxString HostText(const wchar_t* text) { return text ? wxString(text) : wxString(); }

}  // namespace

TrayIcon::TrayIcon() {
  Bind(wxEVT_TASKBAR_LEFT_DOWN, &TrayIcon::OnRelease, this);
  Bind(wxEVT_MENU, &TrayIcon::OnDisable, this, ID_MENU_DISABLE);
  Bind(wxEVT_MENU, &TrayIcon::OnLock, this, ID_MENU_LOCK);
  Bind(wxEVT_MENU, &TrayIcon::OnTheme, this, ID_MENU_THEME);
  Bind(wxEVT_MENU, &TrayIcon::OnPreference, this, ID_MENU_PREFERENCE);
  Bind(wxEVT_MENU, &TrayIcon::OnExit, this, ID_MENU_EXIT);
  Bind(wxEVT_UPDATE_UI, &TrayIcon::OnDisableUpdate, this, ID_MENU_DISABLE);
  Bind(wxEVT_UPDATE_UI, &TrayIcon::OnLockUpdate, this, ID_MENU_LOCK);

  tooltip_ = HostText(HOST_STR_NAME) + " " + HostText(HOST_VER_NAME);
  aboutText_ = wxString("Hello, and thank you for using ") + HostText(HOST_STR_NAME) + "!\n" + "User ID: " +
               wxGetUserName() + "\n" + "Helvar Version: " + CORE_VER_STR;
  // The toolkit's icon waits for the first idle time: making it lays out the
  // toolkit's own tray window, whose first font metrics cost the program's
  // start several milliseconds, and nothing before then needs it (a
  // notification area embeds it later anyway, when it answers).
  CallAfter([this] {
    if (!IsIconInstalled()) SetIcon(TrayPicture(), tooltip_, aboutText_);
  });
}

TrayIcon::~TrayIcon() {
  if (INSTANCE == this) INSTANCE = nullptr;
}

bool TrayIcon::Initial() {
  Say(LOG::INFORMATION, L"Initializing tray icon...");
  if (INSTANCE) {
    Say(LOG::WARNING, L"Tray icon already initialized.");
    return true;
  }
  INSTANCE = new (std::nothrow) TrayIcon();
  if (!INSTANCE) {
    Say(LOG::ERROR, L"Tray icon not initialized.");
    return false;
  }
  // The icon appears by itself once a notification area starts.
  if (!wxTaskBarIcon::IsAvailable())
    Say(LOG::WARNING, L"No notification area on this desktop: the tray icon stays hidden until one starts.");
  Say(LOG::INFORMATION, L"Tray icon initialized.");
  return true;
}

void TrayIcon::Cleanup() {
  Say(LOG::INFORMATION, L"Cleaning up tray icon...");
  if (INSTANCE) INSTANCE->Destroy();
  INSTANCE = nullptr;
}

bool TrayIcon::SetIcon(const wxIcon& icon, const wxString& tooltip, const wxString& aboutText) {
  tooltip_ = tooltip;
  aboutText_ = aboutText;
  return wxTaskBarIcon::SetIcon(icon, tooltip);
}

bool TrayIcon::ShowBalloon(const wxString& title, const wxString& text, unsigned msec, int flags) {
  if (!balloon_) balloon_ = std::make_unique<wxNotificationMessage>();
  balloon_->SetTitle(title);
  balloon_->SetMessage(text);
  if (flags != 0) balloon_->SetFlags(flags);
  const int seconds = msec == 0 ? wxNotificationMessage::Timeout_Auto : static_cast<int>((msec + 999) / 1000);
  return balloon_->Show(seconds);
}

wxMenu* TrayIcon::CreatePopupMenu() {
  if (ModalWindowUp()) return nullptr;
  auto* menu = new wxMenu(HostText(HOST_STR_NAME));
  menu->AppendCheckItem(ID_MENU_DISABLE, _("&Disable Hotkeys"));
  menu->AppendCheckItem(ID_MENU_LOCK, _("&Lock Launcher"));
  menu->AppendSeparator();
  menu->Append(ID_MENU_THEME, _("&Switch Theme"));
  menu->AppendSeparator();
  menu->Append(ID_MENU_PREFERENCE, _("&Preference"));
  menu->AppendSeparator();
  menu->Append(ID_MENU_EXIT, _("&Exit"));
  // The toolkit's tray shows the menu without asking for its marks.
  menu->UpdateUI(this);
  return menu;
}

void TrayIcon::OnRelease(wxTaskBarIconEvent&) {
  TrayLink* link = TrayLink::Get();
  if (ModalWindowUp() || !link || !link->HasLauncher()) return;
  if (!link->IsLauncherShown())
    link->ShowLauncher();
  else if (!link->IsLauncherAnimating())
    link->HideLauncher();
}

void TrayIcon::OnDisable(wxCommandEvent& event) {
  TrayLink* link = TrayLink::Get();
  IConfig* config = link ? link->CoreConfig() : nullptr;
  if (!config) return;
  // The mark on means the hotkeys are now off.
  const bool enable = !event.IsChecked();
  CoreSettings::Hotkey::Enable.Write(*config, enable);
  link->SaveCoreConfig();
  link->EnableHotkeys(enable);
}

void TrayIcon::OnLock(wxCommandEvent& event) {
  TrayLink* link = TrayLink::Get();
  if (!link) return;
  link->EnterLockMode(event.IsChecked());
  if (event.IsChecked()) link->ShowInforming();
}

void TrayIcon::OnTheme(wxCommandEvent&) {
  if (TrayLink* link = TrayLink::Get()) link->ShowThemeBox();
}

void TrayIcon::OnPreference(wxCommandEvent&) {
  TrayLink* link = TrayLink::Get();
  if (!link || !link->HasLauncher()) return;
  if (!link->IsLauncherAnimating()) link->HideLauncher();
  OpenPreferences(link->LauncherWindow(), 0);
}

void TrayIcon::OnExit(wxCommandEvent&) {
  TrayLink* link = TrayLink::Get();
  if (link && link->HasLauncher()) link->CloseLauncher();
}

void TrayIcon::OnAbout(wxCommandEvent&) { ShowBalloon(tooltip_, aboutText_, 0, 0); }

void TrayIcon::OnDisableUpdate(wxUpdateUIEvent& event) {
  TrayLink* link = TrayLink::Get();
  // Without a hotkey manager the mark stays as it is.
  if (bool enabled = false; link && link->HotkeysEnabled(enabled)) event.Check(!enabled);
}

void TrayIcon::OnLockUpdate(wxUpdateUIEvent& event) {
  TrayLink* link = TrayLink::Get();
  event.Check(link && link->IsLocked());
}

}  // namespace UI
}  // namespace Helvar
