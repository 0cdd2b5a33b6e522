/*
 * Opens the program's dialogs behind one replaceable interface. Callers reach it through
 * CurrentDialogs, and SetDialogSeam puts another implementation in its place. The default one
 * shows the real windows; for the editing dialogs it loads the caller's record, waits for the user
 * and hands the result back on OK.
 */
#include "host/DialogSeam.h"

#include "helvar/dialogs/ActionOptionPanel.h"
#include "helvar/dialogs/DataPickerDialog.h"
#include "helvar/dialogs/IconSettingDialog.h"
#include "helvar/dialogs/PluginInfoDialog.h"
#include "helvar/dialogs/PreferenceFrame.h"

namespace Helvar {

namespace {

class DefaultDialogs final : public DialogSeam {
 public:
  bool ShowPreference(wxWindow* parent, PREF_PANEL::ID panel) override {
    // The frame owns itself from here on.
    return (new PreferenceFrame(parent, panel))->Show(true);
  }
  bool EditItem(wxWindow* parent, const IconShopConfig& config, ItemSettings& settings) override {
    IconSettingDialog dialog(parent, config);
    dialog.SetIconName(settings.name);
    // The order normal, hover, press must match the reading back below.
    dialog.SetIconPath({settings.normal, settings.hover, settings.press});
    dialog.SetMenuType(static_cast<ICON_MENU::TYPE>(settings.type));
    dialog.SetFolderPath(settings.folderPath);
    dialog.SetFolderExtra(settings.folderExtra);
    dialog.SetActionType(settings.actionType);
    dialog.SetActionCommand(settings.actionCommand);
    dialog.SetActionExtra(settings.actionExtra);
    dialog.SetPanelType(settings.panelType);
    dialog.SetPanelText(settings.panelText);
    dialog.SetPanelImage(settings.panelImage);
    // Comes after the setters, so it works on the loaded values.
    dialog.CheckOption();
    // Cancelling leaves the caller's settings untouched, as nothing is written before this point.
    if (dialog.ShowModal() != wxID_OK) return false;
    settings.name = dialog.GetIconName();
    wxString paths[3];
    dialog.GetIconPath(paths);
    settings.normal = paths[0];
    settings.hover = paths[1];
    settings.press = paths[2];
    settings.type = static_cast<std::uint32_t>(dialog.GetMenuType());
    settings.folderPath = dialog.GetFolderPath();
    settings.folderExtra = dialog.GetFolderExtra();
    settings.actionType = dialog.GetActionType();
    settings.actionCommand = dialog.GetActionCommand();
    settings.actionExtra = dialog.GetActionExtra();
    settings.panelType = dialog.GetPanelType();
    settings.panelText = dialog.GetPanelText();
    settings.panelImage = dialog.GetPanelImage();
    return true;
  }
  bool PickData(wxWindow* parent, DataInfo& info) override {
    DataPickerDialog dialog(parent);
    // A record that names nothing listed opens the dialog with nothing selected.
    dialog.SetDataInfo(info);
    // The record is read back only after OK, and the result is false if the dialog has no data to
    // give.
    return dialog.ShowModal() == wxID_OK && dialog.GetDataInfo(info);
  }
  void ShowPluginInfo(wxWindow* parent, Plugin* plugin) override {
    if (plugin) PluginInfoDialog::ShowPluginInfo(parent, *plugin);
  }
  // A panel needs a window to live in.
  wxWindow* CreateActionOptionPanel(wxWindow* parent, bool flag) override {
    return parent ? new ActionOptionPanel(parent, flag) : nullptr;
  }
};

DefaultDialogs g_default;
// Never null, so CurrentDialogs can dereference it unchecked.
DialogSeam* g_seam = &g_default;

}  // namespace

DialogSeam& CurrentDialogs() { return *g_seam; }

// Null brings the default back. The pointer is not owned: a replacement has to stay alive until
// another is set. There is no lock, so it must not be swapped while another thread uses the
// dialogs.
void SetDialogSeam(DialogSeam* seam) { g_seam = seam ? seam : &g_default; }

}  // namespace Helvar
