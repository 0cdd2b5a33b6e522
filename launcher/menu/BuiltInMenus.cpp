/*
 * Builds three menus from rows written in code and carries out their commands. Each Create makes
 * the menu with a non-throwing new and hands it to Complete, which fills it through the virtual
 * AddRows or destroys it. A command enters at BuiltInMenu::OnCommand, which asks the menu's own
 * RunCommand first and lets ListMenu go on with the id unless that claims the whole answer. The
 * menus' ids overlap, so an id has a meaning only together with its menu.
 */
#include "launcher/menu/BuiltInMenus.h"

#include <wx/translation.h>

#include <new>

#include "helvar/Log.h"
#include "helvar/api/HostServices.h"
#include "launcher/menu/ListItem.h"
#include "launcher/theme/Theme.h"

namespace zaq {

namespace {

void LogDestruct(const wchar_t* name) {
  Helvar::Log::INSTANCE.Message(Helvar::LOG::VERBOSE, Helvar::Log::TAG_DESTRUCT, Helvar::Log::FMT_DESTRUCT, name,
                                name);
}

}  // namespace

// Runs on a fully constructed menu, because AddRows is virtual and a call from the base
// constructor would not reach the derived one. A null menu, from a failed allocation, gives false
// as well. Without a theme the menu is complete but has no rows: AddRows dereferences
// CurrentTheme() without a check of its own.
bool BuiltInMenu::Complete(BuiltInMenu* menu) {
  if (!menu) return false;
  if (!menu->GetWindow() || !menu->GetAnimator()) {
    menu->Destroy();
    return false;
  }
  if (CurrentTheme()) menu->AddRows();
  return true;
}

HLVRESULT BuiltInMenu::OnCommand(int id) {
  // The command may run a dialog or shut the program down.
  AddRef();
  HLVRESULT result = Helvar::S_OK;
  // The RunCommand of the three menus returns false for each id, so ListMenu also sees an id that
  // was just carried out, and its answer is the one returned.
  if (!RunCommand(id, result)) result = ListMenu::OnCommand(id);
  Release();
  return result;
}

SettingMenu* SettingMenu::Create(Helvar::UI::MenuBase* parent) {
  auto* menu = new (std::nothrow) SettingMenu(parent);
  return Complete(menu) ? menu : nullptr;
}

SettingMenu::~SettingMenu() { LogDestruct(L"SettingMenu"); }

void SettingMenu::AddRows() {
  const Theme& theme = *CurrentTheme();
  // The type decides what a row does: "Option" and "Help" name a menu type and carry the id -1,
  // while "Logout" is a COMMAND_ROW whose id comes back to RunCommand.
  const struct {
    const wchar_t* name;
    std::uint32_t type;
    int id;
    const char* tip;
    Image normal, hover;
  } rows[] = {
      {L"Option", BUILT_IN::OPTION_MENU, -1, "- Settings for ZAQ Utils.", Image::OptionNormal, Image::OptionHover},
      {L"Help", BUILT_IN::HELP_MENU, -1, "- Information of ZAQ Utils.", Image::IconHelpNormal, Image::IconHelpHover},
      {L"Logout", BUILT_IN::COMMAND_ROW, LOGOUT, "- Shut down ZAQ Utils.", Image::LogoutNormal, Image::LogoutHover},
  };
  // A row that could not be made loses only its tip; the rows after it are still added.
  for (const auto& row : rows)
    if (ListItem* item = AddRow(row.name, row.type, row.id, theme.GetImage(row.normal), theme.GetImage(row.hover)))
      item->SetToolTip(wxGetTranslation(row.tip).wc_str());
}

bool SettingMenu::RunCommand(int id, HLVRESULT&) {
  if (id == LOGOUT) Helvar::PrivateShutdownHelvar();
  return false;
}

OptionMenu* OptionMenu::Create(Helvar::UI::MenuBase* parent) {
  auto* menu = new (std::nothrow) OptionMenu(parent);
  return Complete(menu) ? menu : nullptr;
}

OptionMenu::~OptionMenu() { LogDestruct(L"OptionMenu"); }

void OptionMenu::AddRows() {
  const Theme& theme = *CurrentTheme();
  // The names stand here as source text and are translated when each row is added.
  const struct {
    const char* name;
    std::uint32_t type;
    int id;
    Image normal, hover;
  } rows[] = {
      {"Switch Theme", BUILT_IN::COMMAND_ROW, SWITCH_THEME, Image::ThemeNormal, Image::ThemeHover},
      {"General", BUILT_IN::COMMAND_ROW, GENERAL, Image::OptionNormal2, Image::OptionHover2},
      {"Appearance", BUILT_IN::COMMAND_ROW, APPEARANCE, Image::AppearanceNormal, Image::AppearanceHover},
      {"Graphics", BUILT_IN::COMMAND_ROW, GRAPHICS, Image::GraphicsNormal, Image::GraphicsHover},
      {"Sounds", BUILT_IN::COMMAND_ROW, SOUNDS, Image::SoundNormal, Image::SoundHover},
      {"Plug-ins", BUILT_IN::PLUGIN_MENU, PLUGINS, Image::AddNormal2, Image::AddHover2},
  };
  for (const auto& row : rows)
    AddRow(wxGetTranslation(row.name), row.type, row.id, theme.GetImage(row.normal), theme.GetImage(row.hover));
}

// "Plug-ins" has a menu type and also an id, so the command PLUGINS is answered here beside the
// menu its type opens.
bool OptionMenu::RunCommand(int id, HLVRESULT&) {
  switch (id) {
    case SWITCH_THEME:
      Helvar::PrivateThemeBox(GetWindow());
      break;
    case GENERAL:
      Helvar::PrivateShowPreference(Helvar::PREF_PANEL::GENERAL);
      break;
    case APPEARANCE:
      Helvar::PrivateShowPreference(Helvar::PREF_PANEL::APPEARANCE);
      break;
    case GRAPHICS:
      Helvar::PrivateShowPreference(Helvar::PREF_PANEL::GRAPHICS);
      break;
    case SOUNDS:
      Helvar::PrivateShowPreference(Helvar::PREF_PANEL::SOUND);
      break;
    case PLUGINS:
      Helvar::PrivateShowPreference(Helvar::PREF_PANEL::PLUGINS);
      break;
    default:
      break;
  }
  return false;
}

HelpMenu* HelpMenu::Create(Helvar::UI::MenuBase* parent) {
  auto* menu = new (std::nothrow) HelpMenu(parent);
  return Complete(menu) ? menu : nullptr;
}

HelpMenu::~HelpMenu() { LogDestruct(L"HelpMenu"); }

void HelpMenu::AddRows() {
  const Theme& theme = *CurrentTheme();
  AddRow(wxGetTranslation("User Guide"), BUILT_IN::COMMAND_ROW, USER_GUIDE, theme.GetImage(Image::GuideNormal),
         theme.GetImage(Image::GuideHover));
  AddRow(wxGetTranslation("About"), BUILT_IN::COMMAND_ROW, ABOUT, theme.GetImage(Image::IconHelpNormal),
         theme.GetImage(Image::IconHelpHover));
}

bool HelpMenu::RunCommand(int id, HLVRESULT&) {
  if (id == USER_GUIDE) {
    // The launcher closes only after the guide reports S_OK; otherwise the menu stays. OnCommand's
    // reference keeps this object valid for the ListMenu call that follows.
    if (Helvar::PrivateGuideline(GetWindow()) == Helvar::S_OK) DismissLauncher();
  } else if (id == ABOUT) {
    Helvar::PrivateShowAbout();
  }
  return false;
}

}  // namespace zaq
