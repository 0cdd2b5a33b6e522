#pragma once
// Page 4: every plug-in the manager lists, switched on and off, marked for
// removal or a settings reset, configured, described and documented, and
// packages installed. Edits are kept per row until the frame saves;
// installing takes effect at once.
#include <wx/panel.h>

#include "helvar/Uid.h"

class wxButton;
class wxCheckBox;
class wxListCtrl;
class wxListEvent;

namespace Helvar {

class IConfig;
class Plugin;
class PluginManager;

// The page's edit state of one row.
struct PluginItemData {
  UID uid;
  bool remove = false;
  bool reset = false;
  bool enable = false;
};

class PluginPanel : public wxPanel {
 public:
  explicit PluginPanel(wxWindow* parent);
  ~PluginPanel() override;

  // False without a plug-in manager (the page stays empty).
  bool LoadSettings(IConfig* core);
  // Into the configurations in memory; stops, resets and marks the plug-ins
  // the rows ask for. The frame applies and writes the files.
  bool SaveSettings(PluginManager* manager, IConfig* core, IConfig* plugins);

  static const long ID_STATICTEXT_TITLE;
  static const long ID_STATICLINE_TITLE;
  static const long ID_CHECKBOX_PLUGIN;
  static const long ID_BUTTON_UPDATE;
  static const long ID_BUTTON_INSTALL;
  static const long ID_LISTCTRL_PLUGIN;
  static const long ID_CHECKBOX_REMOVE;
  static const long ID_CHECKBOX_RESET;
  static const long ID_CHECKBOX_SWITCH;
  static const long ID_BUTTON_CONFIG;
  static const long ID_BUTTON_DETAILS;
  static const long ID_BUTTON_HELP;

 private:
  void OnInstallButtonClick(wxCommandEvent& event);
  void OnConfigButtonClick(wxCommandEvent& event);
  void OnDetailsButtonClick(wxCommandEvent& event);
  void OnHelpButtonClick(wxCommandEvent& event);
  void OnPluginCheckBoxClick(wxCommandEvent& event);
  void OnRemoveCheckBoxClick(wxCommandEvent& event);
  void OnResetCheckBoxClick(wxCommandEvent& event);
  void OnSwitchCheckBoxClick(wxCommandEvent& event);
  void OnListItemSelect(wxListEvent& event);
  void OnListItemDeselect(wxListEvent& event);

  void InsertPlugin(long index, Plugin* plugin, bool removed);
  void EnableControls(bool pluginsOn);
  void UpdateButtons(bool pluginsOn, bool pluginOn);
  long SelectedRow() const;
  PluginItemData* RecordOf(long row) const;
  // The plug-in of the selected row; null when there is none.
  Plugin* SelectedPlugin() const;

  wxCheckBox* plugins_;
  wxButton* install_;
  wxListCtrl* list_;
  wxCheckBox* remove_;
  wxCheckBox* reset_;
  wxCheckBox* switch_;
  wxButton* config_;
  wxButton* details_;
  wxButton* help_;
  wxString yes_;
  wxString no_;

  wxDECLARE_EVENT_TABLE();
};

}  // namespace Helvar
