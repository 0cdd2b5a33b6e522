/*
 * Lists the plug-ins under a "Manage Plug-ins" row and lets the user configure, enable, disable or
 * look them up. ShowAt rebuilds the rows on each opening, so names and states are current. A row
 * stores its plug-in's id as its command, and later steps use that to find the plug-in again.
 * Selecting a row configures the plug-in, or puts the row in editing when that fails; the tray's
 * buttons then arrive in RunCommand and act on the edited row.
 */
#include "launcher/menu/PluginMenu.h"

#include <wx/translation.h>

#include <new>

#include "helvar/Log.h"
#include "helvar/PluginManager.h"
#include "helvar/api/FormatTranslation.h"
#include "helvar/api/HostServices.h"
#include "helvar/api/ItemFormat.h"
#include "launcher/menu/ListItem.h"
#include "launcher/menu/TrayMenu.h"
#include "launcher/theme/Theme.h"

namespace zaq {

using Helvar::UI::ItemBase;

namespace {

const TrayButtonSpec kPluginButtons[] = {
    {L"Modify", PluginMenu::MODIFY, Image::ModifyNormal, Image::ModifyHover, nullptr},
    {L"Enable", PluginMenu::ENABLE, Image::RunNormal, Image::RunHover, nullptr},
    {L"Help", PluginMenu::HELP, Image::IconHelpNormal, Image::IconHelpHover, nullptr},
    {L"Disable", PluginMenu::DISABLE, Image::RemoveNormal, Image::RemoveHover, nullptr},
};

// Yes/No with a question icon, on top.
constexpr std::int32_t kQuestionStyle = 0x840A;
constexpr HLVRESULT kYes = 5103;

// The row's icon doubles as its state: the run picture for enabled, the remove picture for
// disabled, the same pictures as on the tray's Enable and Disable buttons.
void ShowState(ItemBase& row, bool enabled) {
  const Theme* theme = CurrentTheme();
  if (!theme) return;
  const Image normal = enabled ? Image::RunNormal : Image::RemoveNormal;
  const Image hover = enabled ? Image::RunHover : Image::RemoveHover;
  row.SetIcon(theme->GetImage(normal), theme->GetImage(hover), theme->GetImage(hover));
  row.Redraw();
}

}  // namespace

PluginMenu* PluginMenu::Create(Helvar::UI::MenuBase* parent) {
  auto* menu = new (std::nothrow) PluginMenu(parent);
  return Complete(menu) ? menu : nullptr;
}

PluginMenu::~PluginMenu() {
  Helvar::Log::INSTANCE.Message(Helvar::LOG::VERBOSE, Helvar::Log::TAG_DESTRUCT, Helvar::Log::FMT_DESTRUCT,
                                L"PluginMenu", L"PluginMenu");
}

// Needs a current theme, which ShowAt checks before calling. Plug-ins whose information cannot be
// read are left out.
void PluginMenu::AddRows() {
  const Theme& theme = *CurrentTheme();
  AddRow(wxGetTranslation("Manage Plug-ins"), BUILT_IN::COMMAND_ROW, MANAGE, theme.GetImage(Image::OptionNormal),
         theme.GetImage(Image::OptionHover));
  for (Helvar::Plugin* plugin : Helvar::PrivateGetPluginList()) {
    Helvar::PluginInfo info;
    if (Helvar::Failed(Helvar::PrivateGetPluginInfo(plugin, info))) continue;
    ListItem* row = AddRow(wxGetTranslation(info.name), Helvar::ITEM_TYPE::ACTION, -1, Helvar::UI::Bitmap(),
                           Helvar::UI::Bitmap());
    if (!row) continue;
    // The id is stored rather than the pointer, so a plug-in that has gone since is simply not
    // found when the row is used.
    row->SetAction(0, info.id);
    ShowState(*row, Helvar::PrivateIsPluginEnabled(plugin));
  }
}

bool PluginMenu::ShowAt(const Helvar::UI::Point& point) {
  // Animation steps hold the row views, so they are cleared before the rows are. Without a theme
  // no rows are added, and ListMenu::ShowAt then returns false and discards the parent's
  // indicator.
  if (Helvar::UI::Animator* animator = GetAnimator()) animator->ClearAnimate();
  // The rows go: the tray goes with their editing first.
  LeaveSelectionAndEditing();
  ClearMenu();
  if (CurrentTheme()) AddRows();
  return ListMenu::ShowAt(point);
}

TrayMenu* PluginMenu::CreateTray(Helvar::UI::View* parent, ItemBase*) {
  return TrayMenu::Build(parent, kPluginButtons, sizeof kPluginButtons / sizeof kPluginButtons[0]);
}

// Returns false in every case, so a row is never left selected. A negative result, including a
// plug-in that is not found, opens the row's tray through editing; a positive one ends editing;
// zero dismisses the launcher.
bool PluginMenu::OnItemSelect(ItemBase* row, bool select) {
  if (!row || !select || row->IsSystem()) return false;
  Helvar::Plugin* plugin = Helvar::PrivateFindPlugin(row->GetCommand());
  const HLVRESULT configured = plugin ? Helvar::PrivateConfigPlugin(GetWindow(), plugin) : Helvar::E_FAIL;
  if (configured < 0) {
    row->Edit(true);
  } else if (configured > 0) {
    if (ItemBase* editing = GetEditing()) editing->Edit(false);
  } else {
    DismissLauncher();
  }
  return false;
}

wxString PluginMenu::Question(bool enable, const wxString& name) {
  // A catalog's translation with other conversions than the msgid's is
  // not used: it would read arguments that are not there.
  return wxString::Format(
      Helvar::FormatTranslation(enable ? "Enable plug-in [ %s ] ?" : "Disable plug-in [ %s ] ?"), name);
}

// Returns 1 when there is nothing to switch: no edited row, plug-in or theme, or the state is
// already the one wanted. Answering No or a failed switch still gives S_OK, with the icon
// unchanged.
HLVRESULT PluginMenu::Switch(bool enable) {
  ItemBase* row = GetEditing();
  Helvar::Plugin* plugin = row ? Helvar::PrivateFindPlugin(row->GetCommand()) : nullptr;
  if (!plugin || !CurrentTheme()) return 1;
  if (Helvar::PrivateIsPluginEnabled(plugin) == enable) return 1;
  const wxString question = Question(enable, row->GetName());
  // The extra reference keeps the row valid while the box is open, even if the list lets go of it
  // meanwhile.
  row->AddRef();
  if (Helvar::PrivateMessageBox(GetWindow(), question.wc_str(), L"Alert", kQuestionStyle) == kYes &&
      !Helvar::Failed(Helvar::PrivateEnablePlugin(plugin, enable)))
    ShowState(*row, enable);
  row->Release();
  return Helvar::S_OK;
}

// True means that `result` has been set, here to 1 for a command that could not be carried out; on
// false `result` is untouched.
bool PluginMenu::RunCommand(int id, HLVRESULT& result) {
  switch (id) {
    case MANAGE:
      Helvar::PrivateShowPreference(Helvar::PREF_PANEL::PLUGINS);
      return false;
    case MODIFY:
      if (ItemBase* row = GetEditing()) {
        if (Helvar::Plugin* plugin = Helvar::PrivateFindPlugin(row->GetCommand()))
          Helvar::PrivateShowPluginInfo(GetWindow(), plugin);
      }
      return false;
    case ENABLE:
    case DISABLE:
      if (Switch(id == ENABLE) == 1) {
        result = 1;
        return true;
      }
      return false;
    case HELP: {
      ItemBase* row = GetEditing();
      Helvar::Plugin* plugin = row ? Helvar::PrivateFindPlugin(row->GetCommand()) : nullptr;
      // The launcher is dismissed only once the document has been shown; on failure it stays open.
      if (!plugin || Helvar::Failed(Helvar::PrivateShowPluginDocument(GetWindow(), plugin))) {
        result = 1;
        return true;
      }
      DismissLauncher();
      return false;
    }
    default:
      return false;
  }
}

}  // namespace zaq
