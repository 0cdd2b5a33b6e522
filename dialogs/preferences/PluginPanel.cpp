/*
 * Shows the manager's plug-ins as list rows, each with a heap-allocated PluginItemData as its item
 * data, and lets the controls below the list edit the selected row's record. LoadSettings creates
 * rows and records through InsertPlugin, the check box handlers change records, and SaveSettings
 * passes them on to the manager and the configurations. The panel owns the records and frees them
 * on a reload and in its destructor. A record holds a UID instead of a Plugin pointer, so the
 * plug-in is looked up afresh at each use.
 */
#include "dialogs/preferences/PluginPanel.h"

#include <wx/busyinfo.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "dialogs/preferences/PageParts.h"
#include "dialogs/preferences/PluginVersion.h"
#include "helvar/CoreSettings.h"
#include "helvar/PluginManager.h"
#include "helvar/dialogs/PluginInfoDialog.h"
#include "helvar/dialogs/Prompts.h"

namespace Helvar {

// These stay above the event table, whose entries copy the ids: statics of one source file are
// initialised in order, so a table placed first would copy zeros.
const long PluginPanel::ID_STATICTEXT_TITLE = wxNewId();
const long PluginPanel::ID_STATICLINE_TITLE = wxNewId();
const long PluginPanel::ID_CHECKBOX_PLUGIN = wxNewId();
const long PluginPanel::ID_BUTTON_UPDATE = wxNewId();
const long PluginPanel::ID_BUTTON_INSTALL = wxNewId();
const long PluginPanel::ID_LISTCTRL_PLUGIN = wxNewId();
const long PluginPanel::ID_CHECKBOX_REMOVE = wxNewId();
const long PluginPanel::ID_CHECKBOX_RESET = wxNewId();
const long PluginPanel::ID_CHECKBOX_SWITCH = wxNewId();
const long PluginPanel::ID_BUTTON_CONFIG = wxNewId();
const long PluginPanel::ID_BUTTON_DETAILS = wxNewId();
const long PluginPanel::ID_BUTTON_HELP = wxNewId();

wxBEGIN_EVENT_TABLE(PluginPanel, wxPanel)
  EVT_BUTTON(ID_BUTTON_INSTALL, PluginPanel::OnInstallButtonClick)
  EVT_BUTTON(ID_BUTTON_CONFIG, PluginPanel::OnConfigButtonClick)
  EVT_BUTTON(ID_BUTTON_DETAILS, PluginPanel::OnDetailsButtonClick)
  EVT_BUTTON(ID_BUTTON_HELP, PluginPanel::OnHelpButtonClick)
  EVT_CHECKBOX(ID_CHECKBOX_PLUGIN, PluginPanel::OnPluginCheckBoxClick)
  EVT_CHECKBOX(ID_CHECKBOX_REMOVE, PluginPanel::OnRemoveCheckBoxClick)
  EVT_CHECKBOX(ID_CHECKBOX_RESET, PluginPanel::OnResetCheckBoxClick)
  EVT_CHECKBOX(ID_CHECKBOX_SWITCH, PluginPanel::OnSwitchCheckBoxClick)
  EVT_LIST_ITEM_SELECTED(ID_LISTCTRL_PLUGIN, PluginPanel::OnListItemSelect)
  EVT_LIST_ITEM_DESELECTED(ID_LISTCTRL_PLUGIN, PluginPanel::OnListItemDeselect)
wxEND_EVENT_TABLE()

namespace {

constexpr int CENTRED = wxALIGN_CENTER_VERTICAL;

wxCheckBox* CheckBox(wxWindow* parent, long id, const char* name, const wxString& label) {
  return new wxCheckBox(parent, id, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, name);
}

wxButton* Button(wxWindow* parent, long id, const char* name, const wxString& label, long style = 0) {
  return new wxButton(parent, id, label, wxDefaultPosition, wxDefaultSize, style, wxDefaultValidator, name);
}

}  // namespace

PluginPanel::PluginPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "wxID_ANY"),
      yes_(_("Yes")),
      no_(_("No")) {
  auto* main = new wxBoxSizer(wxVERTICAL);
  prefs::AddTitle(this, main, ID_STATICTEXT_TITLE, ID_STATICLINE_TITLE, _("Plug-in Settings"));

  auto* top = new wxBoxSizer(wxHORIZONTAL);
  plugins_ = CheckBox(this, ID_CHECKBOX_PLUGIN, "ID_CHECKBOX_PLUGIN", _("Enable Plug-ins"));
  plugins_->SetValue(true);
  top->Add(plugins_, 1, wxALL | CENTRED, 5);
  auto* update = Button(this, ID_BUTTON_UPDATE, "ID_BUTTON_UPDATE", _("Get Updates"));
  update->Disable();
  top->Add(update, 0, wxALL | CENTRED, 5);
  install_ = Button(this, ID_BUTTON_INSTALL, "ID_BUTTON_INSTALL", _("Install..."));
  top->Add(install_, 0, wxALL | CENTRED, 5);
  main->Add(top, 0, wxLEFT | wxRIGHT | wxEXPAND, 5);

  list_ = new wxListCtrl(this, ID_LISTCTRL_PLUGIN, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL,
                         wxDefaultValidator, "ID_LISTCTRL_PLUGIN");
  main->Add(list_, 1, wxALL | wxEXPAND, 5);

  auto* bottom = new wxBoxSizer(wxHORIZONTAL);
  remove_ = CheckBox(this, ID_CHECKBOX_REMOVE, "ID_CHECKBOX_REMOVE", _("Remove"));
  remove_->SetToolTip(_("- Remove this plug-in. (Program restart required)"));
  reset_ = CheckBox(this, ID_CHECKBOX_RESET, "ID_CHECKBOX_RESET", _("Reset"));
  reset_->SetToolTip(_("- Reset this plug-in's settings."));
  switch_ = CheckBox(this, ID_CHECKBOX_SWITCH, "ID_CHECKBOX_SWITCH", _("Enable"));
  for (wxCheckBox* box : {remove_, reset_, switch_}) bottom->Add(box, 1, wxALL | CENTRED, 5);
  config_ = Button(this, ID_BUTTON_CONFIG, "ID_BUTTON_CONFIG", _("Config"));
  details_ = Button(this, ID_BUTTON_DETAILS, "ID_BUTTON_DETAILS", _("Details..."));
  help_ = Button(this, ID_BUTTON_HELP, "ID_BUTTON_HELP", _("?"), wxBU_EXACTFIT);
  help_->SetToolTip(_("- Read plug-in guideline."));
  for (wxButton* button : {config_, details_, help_}) bottom->Add(button, 0, wxALL | CENTRED, 5);
  main->Add(bottom, 0, wxALL | wxEXPAND, 5);

  SetSizer(main);
  main->Fit(this);
  main->SetSizeHints(this);

  // The pixel width of 100 dialog units, from which the columns take percentages. A unit of 175
  // gives 175, 78 and 96 pixels; the product comes before the division, since 45 / 100 alone is 0
  // in integers.
  const int unit = parent->ConvertDialogToPixels(wxPoint(100, 100)).x;
  list_->AppendColumn(_("Name"), wxLIST_FORMAT_LEFT, unit * 100 / 100);
  list_->AppendColumn(_("Version"), wxLIST_FORMAT_LEFT, unit * 45 / 100);
  list_->AppendColumn(_("Author"), wxLIST_FORMAT_LEFT, unit * 55 / 100);
  prefs::AppendHeadedColumn(list_, _("Enable"));
}

// wxListCtrl does not free item data, so the records go here. The list still exists at this point:
// child windows are destroyed later, by the base class destructor.
PluginPanel::~PluginPanel() {
  for (long row = 0; row < list_->GetItemCount(); ++row) delete RecordOf(row);
}

// Takes the -1 that SelectedRow returns for no selection and answers null, so callers can chain
// the two and test just the record.
PluginItemData* PluginPanel::RecordOf(long row) const {
  return row < 0 ? nullptr : reinterpret_cast<PluginItemData*>(list_->GetItemData(row));
}

// Starting at -1 includes row 0 in the search. The list is single-selection, so the first hit is
// the only one.
long PluginPanel::SelectedRow() const { return list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); }

// A non-null result also proves that the manager exists, which is why the button handlers call
// GetInstance() again without a test.
Plugin* PluginPanel::SelectedPlugin() const {
  PluginManager* manager = PluginManager::GetInstance();
  const PluginItemData* record = RecordOf(SelectedRow());
  return manager && record ? manager->FindPlugin(record->uid) : nullptr;
}

// Adds no row when the manager has no information on the plug-in. LoadSettings counts such a
// plug-in all the same, so `index` can run ahead of the rows; the later calls use the row
// InsertItem returned.
void PluginPanel::InsertPlugin(long index, Plugin* plugin, bool removed) {
  PluginManager* manager = PluginManager::GetInstance();
  PluginInfo info;
  if (!manager || !manager->GetPluginInfo(plugin, info)) return;
  // What the manager reports now, not the stored state, fills the Enable column and the record.
  const bool running = manager->IsEnabled(plugin);
  const long row = list_->InsertItem(index, wxGetTranslation(info.name));
  list_->SetItem(row, 1, prefs::ThreeNumbers(info.version));
  list_->SetItem(row, 2, info.author);
  list_->SetItem(row, 3, running ? yes_ : no_);
  auto* record = new PluginItemData;
  UidFromString(info.id.wc_str(), record->uid);
  record->remove = removed;
  record->enable = running;
  // The list keeps the pointer as a plain number; ownership stays with the panel.
  list_->SetItemPtrData(row, reinterpret_cast<wxUIntPtr>(record));
}

// Leaves out config_ and help_, which depend on the selected plug-in as well and belong to
// UpdateButtons.
void PluginPanel::EnableControls(bool pluginsOn) {
  const bool selected = pluginsOn && SelectedRow() >= 0;
  install_->Enable(pluginsOn);
  list_->Enable(pluginsOn);
  for (wxWindow* control : std::initializer_list<wxWindow*>{remove_, reset_, switch_, details_})
    control->Enable(selected);
}

// `pluginOn` is the row's ticked state, which may not have been saved yet. Without a selected row
// the plug-in is null and both buttons go off.
void PluginPanel::UpdateButtons(bool pluginsOn, bool pluginOn) {
  PluginManager* manager = PluginManager::GetInstance();
  Plugin* plugin = pluginsOn && pluginOn ? SelectedPlugin() : nullptr;
  // The probe (no parent, flags -1) asks a running plug-in whether it has
  // settings of its own.
  config_->Enable(plugin && manager->ConfigPlugin(plugin, nullptr, -1) >= 0);
  help_->Enable(plugin && manager->IsDocumented(plugin));
}

bool PluginPanel::LoadSettings(IConfig* core) {
  PluginManager* manager = PluginManager::GetInstance();
  if (!manager || !core) return false;
  // Has to precede DeleteAllItems: once the rows are gone, nothing else points to the records. A
  // reload therefore drops unsaved edits.
  for (long row = 0; row < list_->GetItemCount(); ++row) delete RecordOf(row);
  list_->DeleteAllItems();
  plugins_->SetValue(CoreSettings::Plugin::Enable.Read(*core));
  long index = 0;
  for (Plugin* plugin : manager->GetPluginList()) InsertPlugin(index++, plugin, manager->IsRemoved(plugin));
  EnableControls(plugins_->GetValue());
  // No row is selected after a reload, so this turns both buttons off whatever switch_ still
  // shows.
  UpdateButtons(plugins_->GetValue(), switch_->GetValue());
  return true;
}

bool PluginPanel::SaveSettings(PluginManager* manager, IConfig* core, IConfig* plugins) {
  if (!manager || !core || !plugins) return false;
  if (!plugins_->GetValue()) {
    // Only the master switch: the rows' edits and the stored states stay.
    CoreSettings::Plugin::Enable.Write(*core, false);
    return true;
  }
  CoreSettings::Plugin::Enable.Write(*core, true);
  for (long row = 0; row < list_->GetItemCount(); ++row) {
    const PluginItemData* record = RecordOf(row);
    if (!record) continue;
    // Written before the lookup, so the state is stored even when the manager does not find the
    // plug-in.
    plugins->SetBool(CFG::CAT::PLUGIN_STATE, UidToString(record->uid), record->enable);
    Plugin* plugin = manager->FindPlugin(record->uid);
    if (!plugin) continue;
    // The plug-in is switched off before its settings are reset, the same order as in the frame's
    // own reset.
    if (record->reset) {
      manager->EnablePlugin(plugin, false);
      manager->ResetPlugin(plugin);
    }
    // Called for unticked rows too, so that clearing the box withdraws a mark set earlier.
    manager->RemovePlugin(plugin, record->remove);
  }
  return true;
}

// Copies the record into the check boxes. SetValue sends no check box event, so the handlers below
// do not run and write back. Passing true is right because the list is disabled while plug-ins are
// off.
void PluginPanel::OnListItemSelect(wxListEvent& event) {
  const PluginItemData* record = RecordOf(event.GetIndex());
  if (!record) return;
  remove_->Enable();
  remove_->SetValue(record->remove);
  reset_->Enable();
  reset_->SetValue(record->reset);
  switch_->Enable();
  switch_->SetValue(record->enable);
  details_->Enable();
  UpdateButtons(true, record->enable);
}

// The boxes may keep their old ticks; the edits are in the record and come back when the row is
// selected again.
void PluginPanel::OnListItemDeselect(wxListEvent&) {
  for (wxWindow* control : std::initializer_list<wxWindow*>{remove_, reset_, switch_, details_, config_, help_})
    control->Disable();
}

void PluginPanel::OnRemoveCheckBoxClick(wxCommandEvent& event) {
  if (PluginItemData* record = RecordOf(SelectedRow())) record->remove = event.IsChecked();
}

void PluginPanel::OnResetCheckBoxClick(wxCommandEvent& event) {
  if (PluginItemData* record = RecordOf(SelectedRow())) record->reset = event.IsChecked();
}

// Changes the record and the row's text only; the plug-in itself is not switched until the
// settings are saved.
void PluginPanel::OnSwitchCheckBoxClick(wxCommandEvent& event) {
  const long row = SelectedRow();
  PluginItemData* record = RecordOf(row);
  if (!record) return;
  record->enable = event.IsChecked();
  list_->SetItem(row, 3, record->enable ? yes_ : no_);
  UpdateButtons(true, record->enable);
}

// Rows are deselected first because the resulting event runs OnListItemDeselect, which disables
// config_ and help_; EnableControls does not touch those two. After ticking the box again, the row
// controls wait for a new selection.
void PluginPanel::OnPluginCheckBoxClick(wxCommandEvent& event) {
  if (!event.IsChecked())
    for (long row = 0; row < list_->GetItemCount(); ++row) list_->SetItemState(row, 0, wxLIST_STATE_SELECTED);
  EnableControls(event.IsChecked());
}

void PluginPanel::OnDetailsButtonClick(wxCommandEvent&) {
  if (Plugin* plugin = SelectedPlugin()) PluginInfoDialog::ShowPluginInfo(this, *plugin);
}

void PluginPanel::OnHelpButtonClick(wxCommandEvent&) {
  if (Plugin* plugin = SelectedPlugin()) PluginManager::GetInstance()->ShowPluginDocument(plugin, this);
}

// The same call as the probe in UpdateButtons, with 1 in place of -1.
void PluginPanel::OnConfigButtonClick(wxCommandEvent&) {
  if (Plugin* plugin = SelectedPlugin()) PluginManager::GetInstance()->ConfigPlugin(plugin, nullptr, 1);
}

// Installs right away, without waiting for a save; a dismissed file dialog or a null plug-in
// leaves the list as it was.
void PluginPanel::OnInstallButtonClick(wxCommandEvent&) {
  PluginManager* manager = PluginManager::GetInstance();
  if (!manager) return;
  FileQuestion question;
  question.wildcard = _("Helvar Package (*.HLV)|*.HLV");
  question.style = wxFD_OPEN | wxFD_FILE_MUST_EXIST;
  wxString package;
  if (CurrentDialogPrompts().AskFile(this, question, package) != wxID_OK) return;
  Plugin* plugin = nullptr;
  {
    // The inner scope restores the cursor before the list is updated.
    wxBusyCursor busy;
    plugin = manager->InstallPlugin(this, package);
  }
  if (!plugin) return;
  // The count before insertion is the new row's index: with 4 rows present, the new one is row 4.
  const long row = list_->GetItemCount();
  InsertPlugin(row, plugin, false);
  list_->ScrollPages(255);
  list_->SetFocus();
  // Selecting the row runs OnListItemSelect, which reads the record, so InsertPlugin has to have
  // attached it by now.
  list_->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                      wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

}  // namespace Helvar
