/*
 * Shows one list row per sound event and edits each event's on/off state and wave file. A heap
 * record hangs on every row and holds the edited values; the cells and the controls under the list
 * mirror it. Loading fills records and cells from a configuration store, the handlers change the
 * selected row's record, and saving copies the records back. Presets pass through the same load
 * and save routines, with a preset file as the store. LoadSettings must run before SaveSettings,
 * or the initial values overwrite the stored ones.
 */
#include "dialogs/preferences/SoundPanel.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/sizer.h>

#include "core/plugins/PluginFolders.h"
#include "core/sound/SoundPath.h"
#include "core/sound/SoundPreview.h"
#include "dialogs/preferences/PageParts.h"
#include "helvar/ConfigXML.h"
#include "helvar/CoreSettings.h"
#include "helvar/SoundManager.h"
#include "helvar/Utils.h"
#include "helvar/dialogs/Prompts.h"
#include "helvar/ui/UIManager.h"

namespace Helvar {

// The ids must stand above the event table: both are initialised at run time in file order, and
// the table copies the id values.
const long SoundPanel::ID_STATICTEXT_TITLE = wxNewId();
const long SoundPanel::ID_STATICLINE_TITLE = wxNewId();
const long SoundPanel::ID_CHECKBOX_SOUND = wxNewId();
const long SoundPanel::ID_BUTTON_PRESET = wxNewId();
const long SoundPanel::ID_LISTCTRL_EVENT_LIST = wxNewId();
const long SoundPanel::ID_CHECKBOX_SWITCH = wxNewId();
const long SoundPanel::ID_CHOICE_SOUND = wxNewId();
const long SoundPanel::ID_BUTTON_PLAY = wxNewId();
const long SoundPanel::ID_BUTTON_BROWSE = wxNewId();

// Menu commands are caught with wxID_ANY because built-in presets get their ids when the menu
// opens; OnPresetMenu tells them apart. The menu pops up on the button, and its command events
// travel up from there to this panel.
wxBEGIN_EVENT_TABLE(SoundPanel, wxPanel)
  EVT_BUTTON(ID_BUTTON_BROWSE, SoundPanel::OnBrowseButtonClick)
  EVT_BUTTON(ID_BUTTON_PLAY, SoundPanel::OnPlayButtonClick)
  EVT_BUTTON(ID_BUTTON_PRESET, SoundPanel::OnPresetButtonClick)
  EVT_CHECKBOX(ID_CHECKBOX_SOUND, SoundPanel::OnSoundCheckBoxClick)
  EVT_CHECKBOX(ID_CHECKBOX_SWITCH, SoundPanel::OnSwitchCheckBoxClick)
  EVT_CHOICE(ID_CHOICE_SOUND, SoundPanel::OnSoundChoiceSelect)
  EVT_MENU(wxID_ANY, SoundPanel::OnPresetMenu)
  EVT_LIST_ITEM_SELECTED(ID_LISTCTRL_EVENT_LIST, SoundPanel::OnListItemSelect)
  EVT_LIST_ITEM_DESELECTED(ID_LISTCTRL_EVENT_LIST, SoundPanel::OnListItemDeselect)
wxEND_EVENT_TABLE()

namespace {

constexpr int CENTRED = wxALIGN_CENTER_VERTICAL;

// `label` is English text, translated on insertion except in row 0; `name` stays untranslated, as
// it keys both the settings and the default sound lookup.
struct SoundRow {
  const char* label;
  const wchar_t* name;
};
// Row 0's label is a name, shown as it is.
const SoundRow ROWS[] = {
    {"Kick Off", L"Kickoff"},
    {wxTRANSLATE("Program Start"), L"AppStart"},
    {wxTRANSLATE("Program Ready"), L"WelcomePopup"},
    {wxTRANSLATE("Launcher Show"), L"LauncherPopup"},
    {wxTRANSLATE("Launcher Hide"), L"LauncherDismiss"},
    {wxTRANSLATE("Message Show"), L"MessagePopup"},
    {wxTRANSLATE("Message Hide"), L"MessageDismiss"},
    {wxTRANSLATE("Menu Popup"), L"MenuPopup"},
    {wxTRANSLATE("Panel Popup"), L"PanelPopup"},
    {wxTRANSLATE("Item Select"), L"ButtonClick"},
    {wxTRANSLATE("Message Notify"), L"MessageNotify"},
    {wxTRANSLATE("System Notify"), L"SystemNotify"},
    {wxTRANSLATE("System Forbid"), L"WarnPopup"},
    {wxTRANSLATE("System Alert"), L"AlertPopup"},
};
// The file mask and the label cut in OnPresetButtonClick both use this, so each listed file name
// is at least this long.
constexpr const char* PRESET_SUFFIX = ".xml.preset";

// "./Sounds/Click.wav" shows as "Click.wav": the folder is dropped from the cell, not from the
// record.
wxString ShownName(const wxString& path) { return path.empty() ? _("<Default>") : wxFileName(path).GetFullName(); }

}  // namespace

SoundPanel::SoundPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "wxID_ANY") {
  auto* main = new wxBoxSizer(wxVERTICAL);
  prefs::AddTitle(this, main, ID_STATICTEXT_TITLE, ID_STATICLINE_TITLE, _("Sound Settings"));

  auto* top = new wxBoxSizer(wxHORIZONTAL);
  sound_ = new wxCheckBox(this, ID_CHECKBOX_SOUND, _("Enable Sounds"), wxDefaultPosition, wxDefaultSize, 0,
                          wxDefaultValidator, "ID_CHECKBOX_SOUND");
  sound_->SetValue(true);
  top->Add(sound_, 1, wxALL | CENTRED, 5);
  preset_ = new wxButton(this, ID_BUTTON_PRESET, _("Presets..."), wxDefaultPosition, wxDefaultSize, 0,
                         wxDefaultValidator, "ID_BUTTON_PRESET");
  top->Add(preset_, 0, wxALL | CENTRED, 5);
  main->Add(top, 0, wxLEFT | wxRIGHT | wxEXPAND, 5);

  // Single selection lets SelectedRow stand for the whole selection; the controls below edit that
  // one row.
  list_ = new wxListCtrl(this, ID_LISTCTRL_EVENT_LIST, wxDefaultPosition, wxDefaultSize,
                         wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_NO_SORT_HEADER, wxDefaultValidator,
                         "ID_LISTCTRL_EVENT_LIST");
  main->Add(list_, 1, wxALL | wxEXPAND, 5);

  auto* bottom = new wxBoxSizer(wxHORIZONTAL);
  switch_ = new wxCheckBox(this, ID_CHECKBOX_SWITCH, _("Enable"), wxDefaultPosition, wxDefaultSize, 0,
                           wxDefaultValidator, "ID_CHECKBOX_SWITCH");
  bottom->Add(switch_, 0, wxALL | CENTRED, 5);
  choice_ = new wxChoice(this, ID_CHOICE_SOUND, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator,
                         "ID_CHOICE_SOUND");
  bottom->Add(choice_, 1, wxALL | CENTRED, 5);
  play_ = new wxButton(this, ID_BUTTON_PLAY, _("Playback"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                       "ID_BUTTON_PLAY");
  bottom->Add(play_, 0, wxALL | CENTRED, 5);
  browse_ = new wxButton(this, ID_BUTTON_BROWSE, _("..."), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT,
                         wxDefaultValidator, "ID_BUTTON_BROWSE");
  bottom->Add(browse_, 0, wxALL | CENTRED, 5);
  main->Add(bottom, 0, wxALL | wxEXPAND, 5);

  SetSizer(main);
  main->Fit(this);
  main->SetSizeHints(this);

  // Widths follow the parent's font: if 100 dialog units come to 200 pixels, the columns get 160
  // and 240. Multiplying comes first, since 80 / 100 alone is 0 in integers.
  const int unit = parent->ConvertDialogToPixels(wxPoint(100, 100)).x;
  list_->AppendColumn(_("Events"), wxLIST_FORMAT_LEFT, unit * 80 / 100);
  list_->AppendColumn(_("Sound Files"), wxLIST_FORMAT_LEFT, unit * 120 / 100);
  prefs::AppendHeadedColumn(list_, _("Enable"));
  std::int32_t index = 0;
  for (const SoundRow& row : ROWS) {
    const long item = list_->InsertItem(index, index == 0 ? wxString(row.label) : wxGetTranslation(row.label));
    // The list stores the bare pointer and does not free it; the panel's destructor does.
    auto* record = new SoundItemData;
    record->index = index++;
    record->name = row.name;
    list_->SetItemPtrData(item, reinterpret_cast<wxUIntPtr>(record));
  }
  EnableRowControls(false);
  switch_->Disable();
}

// The list still exists here: wxWidgets destroys child windows in the base class destructor, after
// this body.
SoundPanel::~SoundPanel() {
  for (long row = 0; row < list_->GetItemCount(); ++row) delete RecordOf(row);
}

// Row -1 gives null, so handlers can pass SelectedRow's answer straight in and test just the
// record.
SoundItemData* SoundPanel::RecordOf(long row) const {
  return row < 0 ? nullptr : reinterpret_cast<SoundItemData*>(list_->GetItemData(row));
}

// Starting from -1 includes row 0 in the search; the result is -1 when nothing is selected.
long SoundPanel::SelectedRow() const { return list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); }

wxString SoundPanel::SoundsFolder() const {
  return Utils::GetInstance() ? Utils::GetInstance()->GetAppPath() + "/Sounds" : wxString();
}

void SoundPanel::ShowPath(long row, const wxString& path) { list_->SetItem(row, 1, ShownName(path)); }

// An entry absent from `config` reads as on with an empty path, so no row keeps its former value.
// The controls below the list are left to the callers.
void SoundPanel::LoadSoundList(const IConfig& config) {
  for (long row = 0; row < list_->GetItemCount(); ++row) {
    SoundItemData* record = RecordOf(row);
    if (!record) continue;
    record->state = config.GetBool(L"State", record->name, true);
    record->path = config.GetString(L"Path", record->name, wxEmptyString);
    ShowPath(row, record->path);
    list_->SetItem(row, 2, record->state ? _("Yes") : _("No"));
  }
}

// Rows at their defaults are written too, empty paths included, so an older path in `config` does
// not survive. An export calls Save itself afterwards.
void SoundPanel::SaveSoundList(IConfig& config) const {
  for (long row = 0; row < list_->GetItemCount(); ++row) {
    const SoundItemData* record = RecordOf(row);
    if (!record) continue;
    config.SetBool(L"State", record->name, record->state);
    config.SetString(L"Path", record->name, record->path);
  }
}

// The choice and browse handlers both end here; without a selected row nothing changes.
void SoundPanel::SetSoundPath(const wxString& path) {
  const long row = SelectedRow();
  SoundItemData* record = RecordOf(row);
  if (!record) return;
  record->path = path;
  ShowPath(row, path);
}

// `switch_` is not among these: it has to stay usable while a row is off, or the row could not be
// turned on again.
void SoundPanel::EnableRowControls(bool on) {
  choice_->Enable(on);
  play_->Enable(on);
  browse_->Enable(on);
}

// Each level builds on the one above: the list needs sounds on, the switch also needs a selected
// row, and the row's controls also need the switch ticked.
void SoundPanel::UpdateControls() {
  const bool on = sound_->GetValue();
  preset_->Enable(on);
  list_->Enable(on);
  switch_->Enable(on && SelectedRow() >= 0);
  EnableRowControls(on && switch_->GetValue() && SelectedRow() >= 0);
}

// A state of 0 under the selected mask clears that one bit and leaves the other item states alone.
void SoundPanel::ClearSelection() {
  for (long row = 0; row < list_->GetItemCount(); ++row) list_->SetItemState(row, 0, wxLIST_STATE_SELECTED);
}

bool SoundPanel::LoadSettings(IConfig* core, IConfig* sounds) {
  if (!core || !sounds) return false;
  sound_->SetValue(CoreSettings::Sound::Enable.Read(*core));
  LoadSoundList(*sounds);
  // Comes last because it reads the check box set above; SetValue sends no event that would do it.
  UpdateControls();
  return true;
}

bool SoundPanel::SaveSettings(IConfig* core, IConfig* sounds) {
  // Both stores are checked before either is written, so false means neither was touched.
  if (!core || !sounds) return false;
  CoreSettings::Sound::Enable.Write(*core, sound_->GetValue());
  SaveSoundList(*sounds);
  return true;
}

// Rebuilds the choice for the row: entry 0 is the default, then come matching files of the Sounds
// folder, then the stored path if there is one. OnSoundChoiceSelect depends on this layout.
void SoundPanel::OnListItemSelect(wxListEvent& event) {
  const SoundItemData* record = RecordOf(event.GetIndex());
  if (!record) return;
  choice_->Clear();
  choice_->Append(_("<Default>"));
  // Clear removed the old path entry; a stale index could make OnSoundChoiceSelect take a bare
  // file name for a full path.
  pathEntry_ = -1;
  SoundManager* sounds = SoundManager::GetInstance();
  if (Utils::GetInstance() && sounds) {
    // A default of "Click.wav" gives "Click", and the mask "Click*.wav" then offers "Click.wav"
    // and "Click2.wav".
    const wxString prefix = sounds->GetDefault(record->name).BeforeFirst('.');
    // An empty prefix would turn the mask into "*.wav" and offer every wave file in the folder.
    if (!prefix.empty())
      for (const wxString& file : plugins::SortedFiles(SoundsFolder(), prefix + "*.wav")) choice_->Append(file);
  }
  // The path gets its own entry even if its file is listed above: "./Sounds/Click2.wav" can follow
  // "Click2.wav".
  if (!record->path.empty()) {
    pathEntry_ = choice_->Append(record->path);
    choice_->SetSelection(pathEntry_);
  } else {
    choice_->SetSelection(0);
  }
  switch_->Enable();
  // SetValue sends no event, so showing the state does not run OnSwitchCheckBoxClick.
  switch_->SetValue(record->state);
  EnableRowControls(record->state);
}

void SoundPanel::OnListItemDeselect(wxListEvent&) {
  switch_->Disable();
  EnableRowControls(false);
}

void SoundPanel::OnSwitchCheckBoxClick(wxCommandEvent& event) {
  const long row = SelectedRow();
  SoundItemData* record = RecordOf(row);
  if (!record) return;
  // The path is kept while the row is off, so ticking the switch again brings the same file back.
  record->state = event.IsChecked();
  list_->SetItem(row, 2, record->state ? _("Yes") : _("No"));
  EnableRowControls(record->state);
}

void SoundPanel::OnSoundCheckBoxClick(wxCommandEvent& event) {
  // Done before UpdateControls so that it finds no row; when sounds come back on, the row controls
  // wait for a new selection.
  if (!event.IsChecked()) ClearSelection();
  UpdateControls();
}

void SoundPanel::OnSoundChoiceSelect(wxCommandEvent& event) {
  // Entry 0 or no selection stores an empty path. The path entry is stored as it stands, and a
  // listed file gets its folder: "Click2.wav" becomes "./Sounds/Click2.wav".
  const int entry = event.GetSelection();
  if (entry <= 0)
    SetSoundPath(wxEmptyString);
  else if (entry == pathEntry_)
    SetSoundPath(choice_->GetString(entry));
  else
    SetSoundPath("./Sounds/" + choice_->GetString(entry));
}

void SoundPanel::OnBrowseButtonClick(wxCommandEvent&) {
  FileQuestion question;
  question.wildcard = _("Wave files (*.WAV)|*.WAV");
  question.style = wxFD_OPEN | wxFD_FILE_MUST_EXIST;
  wxString path;
  if (CurrentDialogPrompts().AskFile(this, question, path) != wxID_OK) return;
  // One entry holds a full path: a second browse replaces it.
  if (pathEntry_ > 0)
    choice_->SetString(pathEntry_, path);
  else
    pathEntry_ = choice_->Append(path);
  // SetSelection raises no choice event, so the path has to be stored explicitly.
  choice_->SetSelection(pathEntry_);
  SetSoundPath(path);
}

void SoundPanel::OnPlayButtonClick(wxCommandEvent&) {
  const SoundItemData* record = RecordOf(SelectedRow());
  if (!record) return;
  wxString path = record->path;
  if (path.empty()) {
    SoundManager* sounds = SoundManager::GetInstance();
    if (!sounds) return;
    // An empty path means the default file, whose name comes from the sound manager; without one
    // there is nothing to play.
    path = "Sounds/" + sounds->GetDefault(record->name);
  }
  const wxString program = Utils::GetInstance() ? Utils::GetInstance()->GetAppPath() : wxString();
  // A player of the page's own, so the preview sounds whatever the running
  // settings say; a new preview ends the one before.
  if (!preview_) preview_ = std::make_unique<SoundPreview>();
  preview_->Play(ResolveSoundPath(program, path));
}

// Menu ids are positions in this list, so OnPresetButtonClick and OnPresetMenu must both take it
// from here.
wxArrayString SoundPanel::BuiltInPresets() const {
  // A preset named only ".xml.preset" is listed too, with an empty label.
  return Utils::GetInstance() ? plugins::SortedFiles(SoundsFolder(), wxString("*") + PRESET_SUFFIX, true)
                              : wxArrayString();
}

void SoundPanel::OnPresetButtonClick(wxCommandEvent&) {
  wxMenu menu;
  menu.Append(PRESET_DEFAULT, _("&Default Settings"));
  menu.AppendSeparator();
  int id = PRESET_FIRST;
  for (const wxString& file : BuiltInPresets()) {
    // "Soft.xml.preset" becomes "Soft"; the full file name goes along as the item's help text.
    const wxString name = file.Left(file.length() - wxStrlen(PRESET_SUFFIX));
    // The toolkit refuses an empty label (it would look the id up as a
    // stock item): a preset named only by the suffix shows a blank one.
    menu.Append(id++, name.empty() ? wxString(" ") : name, file);
  }
  menu.AppendSeparator();
  menu.Append(PRESET_IMPORT, _("&Import Presets..."));
  menu.Append(PRESET_EXPORT, _("&Export Presets..."));
  // The button's height as y opens the menu just below it. PopupMenu returns once the menu is
  // dismissed, so a menu on the stack lives long enough.
  preset_->PopupMenu(&menu, 0, preset_->GetSize().y);
}

void SoundPanel::OnPresetMenu(wxCommandEvent& event) {
  const int id = event.GetId();
  if (id == PRESET_DEFAULT) {
    // The switch and choice would otherwise go on showing the old values of the selected row.
    ClearSelection();
    for (long row = 0; row < list_->GetItemCount(); ++row) {
      SoundItemData* record = RecordOf(row);
      if (!record) continue;
      record->state = true;
      record->path.clear();
      ShowPath(row, wxEmptyString);
      list_->SetItem(row, 2, _("Yes"));
    }
    return;
  }
  FileQuestion question;
  question.wildcard = _("Preset files (*.PRESET)|*.PRESET");
  if (id == PRESET_IMPORT) {
    question.style = wxFD_OPEN | wxFD_FILE_MUST_EXIST;
    wxString path;
    if (CurrentDialogPrompts().AskFile(this, question, path) == wxID_OK) LoadPreset(path);
    return;
  }
  if (id == PRESET_EXPORT) {
    question.style = wxFD_SAVE | wxFD_OVERWRITE_PROMPT;
    wxString path;
    if (CurrentDialogPrompts().AskFile(this, question, path) != wxID_OK) return;
    // An existing file is read first: what the page does not write stays.
    ConfigXML preset(path, wxEmptyString);
    // Holds each row's state and path but not the overall sound switch, so importing a preset
    // leaves that switch alone.
    SaveSoundList(preset);
    if (!preset.Save()) {
      if (UIManager* ui = UIManager::GetInstance())
        ui->ShowMessageBox(nullptr,
                           wxString::Format(_("The presets could not be written to \"%s\"."), path).wc_str(),
                           _("Presets...").wc_str(), wxOK | wxICON_ERROR | wxSTAY_ON_TOP);
    }
    return;
  }
  const wxArrayString presets = BuiltInPresets();
  // The table entry catches any menu id, so one outside the list is ignored; with three presets,
  // 1002 is the last accepted and loads entry 2.
  if (id < PRESET_FIRST || id - PRESET_FIRST >= static_cast<int>(presets.size())) return;
  LoadPreset(SoundsFolder() + "/" + presets[static_cast<std::size_t>(id - PRESET_FIRST)]);
}

void SoundPanel::LoadPreset(const wxString& path) {
  const ConfigXML preset(path, wxEmptyString);
  // A file that is gone or does not parse would read as every row on, on
  // its default file: the page keeps what it shows and says why.
  if (!wxFileExists(path) || preset.FileRefused()) {
    if (UIManager* ui = UIManager::GetInstance())
      ui->ShowMessageBox(nullptr, wxString::Format(_("The presets could not be read from \"%s\"."), path).wc_str(),
                         _("Presets...").wc_str(), wxOK | wxICON_ERROR | wxSTAY_ON_TOP);
    return;
  }
  // Reached only with a readable file, so a refused preset leaves the selection in place too.
  ClearSelection();
  LoadSoundList(preset);
}

}  // namespace Helvar
