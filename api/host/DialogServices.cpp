// The about box and the settings dialogs as the host services open them.
#include <wx/aboutdlg.h>
#include <wx/generic/aboutdlgg.h>
#include <wx/intl.h>

#include "helvar/Core.h"
#include "helvar/DataInfo.h"
#include "helvar/ModalClaim.h"
#include "helvar/api/HostServices.h"
#include "helvar/ui/UIManager.h"
#include "helvar/ui/Window.h"
#include "host/DialogSeam.h"
#include "host/LauncherSeam.h"

namespace Helvar {

namespace {

constexpr int kYes = 5103;
constexpr std::int32_t kYesNoQuestion = 0x840A;

// Every credit after the first of its group starts on a line of its own.
wxArrayString Credits(const wxString& who, int count) {
  wxArrayString credits;
  for (int n = 1; n <= count; ++n) credits.push_back(wxString(n == 1 ? "" : "\n") + wxString::Format(who, n));
  return credits;
}

wxWindow* ParentOf(UI::Window* window) {
  wxWindow* handle = window && window->GetImplWindow() ? window->GetHandle() : nullptr;
  return handle ? handle : CurrentLauncher().Window();
}

}  // namespace

bool PrivateShowAbout() {
  wxAboutDialogInfo info;
  info.SetName(HOST_STR_NAME ? HOST_STR_NAME : L"");
  info.SetVersion(HOST_VER_NAME ? HOST_VER_NAME : L"", wxString());
  info.SetDescription(_("A themed launcher for your desktop, with widgets and plug-ins."));
  info.SetCopyright("(C) The ZAQ Utils developers");
  info.SetWebSite("https://zaq-utils.invalid/", wxString());
  info.SetDevelopers(Credits("Developer %d", 3));
  info.SetArtists(Credits("Artist %d", 3));
  info.SetTranslators(Credits("Translator %d", 10));
  // The launcher stands for the box: it ignores show requests and the
  // program refuses to close while the box is up.
  ModalClaim claim(CurrentLauncher().Window());
  // The generic box, because the native one on GTK does not run modally.
  wxGenericAboutDialog box(info, nullptr);
  box.ShowModal();
  return true;
}

bool PrivateShowPreference(PREF_PANEL::ID panel) {
  wxWindow* launcher = CurrentLauncher().Window();
  if (!launcher) return false;
  CurrentLauncher().Show(false);
  return CurrentDialogs().ShowPreference(launcher, panel);
}

bool PrivateIconSettingDialog(UI::Window* window, const IconShopConfig& config, const wxString& ns,
                              wxXmlNode& item) {
  if (item.GetType() != wxXML_ELEMENT_NODE || item.GetName() != NODE::ITEM) return false;
  // Icons of a namespace live in an element named after it.
  if (!ns.empty() && !ItemNode::IsElementName(ns)) return false;
  ItemSettings settings = ReadItemSettings(item, ns);
  const std::uint32_t oldType = settings.type;
  if (!CurrentDialogs().EditItem(ParentOf(window), config, settings)) return false;
  UIManager* manager = UIManager::GetInstance();
  if (oldType != ITEM_TYPE::ACTION && settings.type != oldType && manager &&
      manager->ShowMessageBox(window, _("Are you sure to drop the old menu ?").wc_str(), L"Dissolve",
                              kYesNoQuestion) != kYes)
    return false;
  return WriteItemSettings(settings, ns, item);
}

wxWindow* PrivateCreateActionOptionPanel(wxWindow* parent, bool flag) {
  return CurrentDialogs().CreateActionOptionPanel(parent, flag);
}

}  // namespace Helvar

HLVRESULT Hlv1PickData(wxWindow* parent, Helvar::DataInfo* info) {
  if (!info) return Helvar::E_INVALIDARG;
  Helvar::DataInfo picked = *info;
  if (!Helvar::CurrentDialogs().PickData(parent, picked)) return Helvar::S_FALSE;
  *info = picked;
  return Helvar::S_OK;
}
