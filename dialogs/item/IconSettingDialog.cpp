/*
 * Edits one item: its name, its three state pictures, and either a sub-menu with folder options or
 * an action to run. Values go in through the setters; CheckOption then brings the enabled controls
 * and the window size into line with the ticks, and the getters read the result after OK. The
 * controls hold the state themselves, except the picture and folder paths, which are kept in
 * members. The Sub-Menu box decides which option panel shows: the information panel for either
 * kind of folder, the action panel when there is no sub-menu.
 */
#include "helvar/dialogs/IconSettingDialog.h"

#include <cmath>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "IconImages.h"
#include "IconShopDialog.h"
#include "InfoOptionPanel.h"
#include "PathPicker.h"
#include "helvar/Core.h"
#include "helvar/Resources.h"
#include "helvar/Utils.h"
#include "helvar/dialogs/ActionOptionPanel.h"
#include "helvar/dialogs/Prompts.h"
#include "helvar/dialogs/ScaledImage.h"
#include "helvar/ui/UIManager.h"
#include "platform/window/ToolkitScale.h"

namespace Helvar {

// The ids get their values at start-up, in the order of definition within this source. They must
// stay above the event table, which copies them while it is being initialised.
const long IconSettingDialog::ID_STATICTEXT_TITLE = wxNewId();
const long IconSettingDialog::ID_STATICLINE_TITLE = wxNewId();
const long IconSettingDialog::ID_PANEL_SETTING = wxNewId();
const long IconSettingDialog::ID_STATICBITMAP_ICON = wxNewId();
const long IconSettingDialog::ID_BUTTON_EDIT = wxNewId();
const long IconSettingDialog::ID_STATICTEXT_NAME = wxNewId();
const long IconSettingDialog::ID_TEXTCTRL_NAME = wxNewId();
const long IconSettingDialog::ID_CHECKBOX_MENU = wxNewId();
const long IconSettingDialog::ID_STATICLINE_MENU = wxNewId();
const long IconSettingDialog::ID_RADIOBUTTON_VIRTUAL = wxNewId();
const long IconSettingDialog::ID_RADIOBUTTON_REAL = wxNewId();
const long IconSettingDialog::ID_CHECKBOX_FOLDER_ICON = wxNewId();
const long IconSettingDialog::ID_CHECKBOX_FOLDER_EXTENSION = wxNewId();
const long IconSettingDialog::ID_BUTTON_FOLDER = wxNewId();
const long IconSettingDialog::ID_PANEL_INFO_OPTION = wxNewId();
const long IconSettingDialog::ID_ACTION_OPTION_PANEL = wxNewId();
const long IconSettingDialog::ID_TOOLBAR_BOTTOM = wxNewId();
const long IconSettingDialog::ID_TOOLBARITEM_OK = wxNewId();
const long IconSettingDialog::ID_TOOLBARITEM_CANCEL = wxNewId();

// OK and Cancel are toolbar tools with ids of their own. A tool click arrives as a menu event,
// hence EVT_MENU, and wxDialog's handling of the standard button ids does not apply: OnOk and
// OnCancel have to end the dialog.
wxBEGIN_EVENT_TABLE(IconSettingDialog, wxDialog)
  EVT_BUTTON(IconSettingDialog::ID_BUTTON_EDIT, IconSettingDialog::OnEditButtonClick)
  EVT_BUTTON(IconSettingDialog::ID_BUTTON_FOLDER, IconSettingDialog::OnFolderButtonClick)
  EVT_CHECKBOX(IconSettingDialog::ID_CHECKBOX_MENU, IconSettingDialog::OnMenuCheckBoxClick)
  EVT_RADIOBUTTON(IconSettingDialog::ID_RADIOBUTTON_VIRTUAL, IconSettingDialog::OnVirtualRadioButtonSelect)
  EVT_RADIOBUTTON(IconSettingDialog::ID_RADIOBUTTON_REAL, IconSettingDialog::OnRealRadioButtonSelect)
  EVT_MENU(IconSettingDialog::ID_TOOLBARITEM_OK, IconSettingDialog::OnOk)
  EVT_MENU(IconSettingDialog::ID_TOOLBARITEM_CANCEL, IconSettingDialog::OnCancel)
wxEND_EVENT_TABLE()

namespace {

// Rounds toward zero after scaling: at a factor of 1.25, a side of 64 becomes 80 and a side of 5
// becomes 6 (from 6.25).
int Scaled(int side) { return static_cast<int>(std::trunc(side * HLV_FACTOR_SCALE)); }

// A picture that cannot be loaded gives an empty bitmap rather than an error, so the caller can
// pass the result straight to AddTool.
wxBitmap ToolImage(const char* file) {
  const wxImage image = UI::LoadFactorScaledImage(Utils::LoadAppPath() + "/Images/icon/" + file);
  return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

wxString Title() { return wxString(_("Icon Settings")) + " - " + wxString(HOST_STR_NAME ? HOST_STR_NAME : L""); }

}  // namespace

// Keeps the address of config, not a copy: the caller's object has to outlive the dialog, since
// each preview and the icon shop read it later. The controls are laid out for a real folder, the
// state ticked at the end.
IconSettingDialog::IconSettingDialog(wxWindow* parent, const IconShopConfig& config)
    : wxDialog(parent, wxID_ANY, Title(), wxDefaultPosition, wxDefaultSize, wxCAPTION),
      config_(&config),
      claim_(this) {
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
  auto* root = new wxBoxSizer(wxVERTICAL);

  auto* heading = new wxStaticText(this, ID_STATICTEXT_TITLE, _("Icon Setting"), wxDefaultPosition, wxDefaultSize,
                                   0, "ID_STATICTEXT_TITLE");
  wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  bold.SetWeight(wxFONTWEIGHT_BOLD);
  heading->SetFont(bold);
  root->Add(heading, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 10);
  root->Add(new wxStaticLine(this, ID_STATICLINE_TITLE, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL,
                             "ID_STATICLINE_TITLE"),
            0, wxEXPAND);

  setting_ = new wxPanel(this, ID_PANEL_SETTING, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                         "ID_PANEL_SETTING");
  setting_->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  auto* panelSizer = new wxBoxSizer(wxVERTICAL);
  auto* columns = new wxBoxSizer(wxHORIZONTAL);

  auto* left = new wxBoxSizer(wxVERTICAL);
  auto* iconBox = new wxStaticBoxSizer(wxVERTICAL, setting_, _("Icon"));
  preview_ = new wxStaticBitmap(iconBox->GetStaticBox(), ID_STATICBITMAP_ICON, wxBitmap(), wxDefaultPosition,
                                wxDefaultSize, 0, "ID_STATICBITMAP_ICON");
  // The preview starts without a picture, so its size has to be reserved here for the first fit to
  // leave room. At a scale of 1.5 that is 96 by 96 pixels.
  preview_->SetMinSize(wxSize(Scaled(64), Scaled(64)));
  iconBox->Add(preview_, 1, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
  left->Add(iconBox, 1, wxALL | wxEXPAND, 5);
  left->Add(new wxButton(setting_, ID_BUTTON_EDIT, _("Edit"), wxDefaultPosition, wxDefaultSize, 0,
                         wxDefaultValidator, "ID_BUTTON_EDIT"),
            0, wxALL | wxEXPAND, 5);
  columns->Add(left, 0, wxALL | wxEXPAND, 5);

  auto* right = new wxBoxSizer(wxVERTICAL);
  auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
  nameRow->Add(new wxStaticText(setting_, ID_STATICTEXT_NAME, _("Name"), wxDefaultPosition, wxDefaultSize, 0,
                                "ID_STATICTEXT_NAME"),
               1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  name_ = new wxTextCtrl(setting_, ID_TEXTCTRL_NAME, wxEmptyString, wxDefaultPosition, wxSize(Scaled(200), -1), 0,
                         wxDefaultValidator, "ID_TEXTCTRL_NAME");
  hlv::platform::KeepFieldAsTallAsItsText(*name_);
  nameRow->Add(name_, 5, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  right->Add(nameRow, 0, wxEXPAND);

  auto* menuRow = new wxBoxSizer(wxHORIZONTAL);
  subMenu_ = new wxCheckBox(setting_, ID_CHECKBOX_MENU, _("Sub-Menu"), wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, "ID_CHECKBOX_MENU");
  menuRow->Add(subMenu_, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  menuRow->Add(new wxStaticLine(setting_, ID_STATICLINE_MENU, wxDefaultPosition, wxSize(10, -1), wxLI_HORIZONTAL,
                                "ID_STATICLINE_MENU"),
               1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  right->Add(menuRow, 0, wxEXPAND);

  auto* kindRow = new wxBoxSizer(wxHORIZONTAL);
  // wxRB_GROUP starts a new group, and the next radio button joins it because it lacks the flag.
  // The two must stay adjacent in creation order to exclude each other.
  virtual_ = new wxRadioButton(setting_, ID_RADIOBUTTON_VIRTUAL, _("Virtual Folder"), wxDefaultPosition,
                               wxDefaultSize, wxRB_GROUP, wxDefaultValidator, "ID_RADIOBUTTON_VIRTUAL");
  virtual_->SetToolTip(_("A 'Virtual Folder' sub-menu enables you to organize custom menu items."));
  real_ = new wxRadioButton(setting_, ID_RADIOBUTTON_REAL, _("Real Folder"), wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, "ID_RADIOBUTTON_REAL");
  real_->SetToolTip(_("A 'Real Folder' sub-menu enables you to manage the files inside a folder."));
  kindRow->Add(virtual_, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  kindRow->Add(real_, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  right->Add(kindRow, 0, wxEXPAND);

  auto* flagRow = new wxBoxSizer(wxHORIZONTAL);
  folderIcon_ = new wxCheckBox(setting_, ID_CHECKBOX_FOLDER_ICON, _("Show File Icon"), wxDefaultPosition,
                               wxDefaultSize, 0, wxDefaultValidator, "ID_CHECKBOX_FOLDER_ICON");
  folderExtension_ = new wxCheckBox(setting_, ID_CHECKBOX_FOLDER_EXTENSION, _("Show File Extension"),
                                    wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                    "ID_CHECKBOX_FOLDER_EXTENSION");
  flagRow->Add(folderIcon_, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  flagRow->Add(folderExtension_, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  right->Add(flagRow, 0, wxEXPAND);

  folderButton_ = new wxButton(setting_, ID_BUTTON_FOLDER, _("Click to choose a folder"), wxDefaultPosition,
                               wxDefaultSize, 0, wxDefaultValidator, "ID_BUTTON_FOLDER");
  right->Add(folderButton_, 0, wxALL | wxEXPAND, 5);
  columns->Add(right, 1, wxALL | wxEXPAND, 5);
  panelSizer->Add(columns, 0, wxALL | wxEXPAND, 5);

  infoPanel_ = new InfoOptionPanel(setting_, wxID_ANY, wxDefaultPosition, wxDefaultSize);
  panelSizer->Add(infoPanel_, 0, wxALL | wxEXPAND, 5);
  actionPanel_ = new ActionOptionPanel(setting_, true);
  panelSizer->Add(actionPanel_, 0, wxALL | wxEXPAND, 5);
  // A sizer gives hidden windows no room, so the first fit measures the information panel alone.
  // SwitchOptionPanel later swaps the two.
  actionPanel_->Hide();
  setting_->SetSizer(panelSizer);
  panelSizer->Fit(setting_);
  panelSizer->SetSizeHints(setting_);
  root->Add(setting_, 1, wxALL | wxEXPAND, 5);

  auto* tools = new wxToolBar(this, ID_TOOLBAR_BOTTOM, wxDefaultPosition, wxDefaultSize,
                              wxTB_HORIZONTAL | wxTB_FLAT | wxNO_BORDER, "ID_TOOLBAR_BOTTOM");
  tools->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
  // The size has to be known before the tools are added and Realize lays them out.
  tools->SetToolBitmapSize(wxSize(Scaled(160), Scaled(40)));
  tools->AddTool(ID_TOOLBARITEM_OK, _("OK"), ToolImage("ok_normal.png"), _("OK"));
  tools->AddTool(ID_TOOLBARITEM_CANCEL, _("Cancel"), ToolImage("cancel_normal.png"), _("Cancel"));
  // Position 1 lies between the two tools, so spare width pushes Cancel to the far end, away from
  // OK.
  tools->InsertStretchableSpace(1);
  tools->Realize();
  root->Add(tools, 0, wxEXPAND);

  // SetValue raises no event, so no handler runs here. These ticks must therefore agree by hand
  // with what was built above: information panel shown, action panel hidden, folder options
  // enabled.
  subMenu_->SetValue(true);
  real_->SetValue(true);
  name_->SetFocus();
  SetSizer(root);
  root->Fit(this);
  root->SetSizeHints(this);
  Centre(wxBOTH);
}

IconSettingDialog::~IconSettingDialog() = default;

// ChangeValue, unlike SetValue, sends no text event, so filling the field is not taken for typing.
void IconSettingDialog::SetIconName(const wxString& name) { name_->ChangeValue(name); }

wxString IconSettingDialog::GetIconName() const { return name_->GetValue(); }

// All three paths are stored, but the preview draws just the normal one.
void IconSettingDialog::SetIconPath(const wxString (&paths)[3]) {
  for (int state = 0; state < 3; ++state) paths_[state] = paths[state];
  DrawPreviewIcon(paths_[0]);
}

void IconSettingDialog::GetIconPath(wxString (&paths)[3]) const {
  for (int state = 0; state < 3; ++state) paths[state] = paths_[state];
}

// NONE unticks the box and leaves the radio buttons alone, so the earlier kind comes back if the
// box is ticked again. The panels are swapped without refitting the window; CheckOption does that
// once the other values are set.
void IconSettingDialog::SetMenuType(ICON_MENU::TYPE type) {
  subMenu_->SetValue(type != ICON_MENU::NONE);
  if (type == ICON_MENU::VIRTUAL_FOLDER) virtual_->SetValue(true);
  if (type == ICON_MENU::REAL_FOLDER) real_->SetValue(true);
  SwitchOptionPanel(type);
}

// The Sub-Menu box is asked first because the radio buttons keep their choice while disabled: with
// the box off, a selected Real Folder must still read as NONE.
ICON_MENU::TYPE IconSettingDialog::GetMenuType() const {
  if (!subMenu_->GetValue()) return ICON_MENU::NONE;
  if (virtual_->GetValue()) return ICON_MENU::VIRTUAL_FOLDER;
  return real_->GetValue() ? ICON_MENU::REAL_FOLDER : ICON_MENU::NONE;
}

// The button doubles as the display of the path. An empty path is stored too, but leaves the label
// alone, so a new item keeps the invitation to choose a folder.
void IconSettingDialog::SetFolderPath(const wxString& path) {
  folderPath_ = path;
  if (!path.empty()) folderButton_->SetLabel(path);
}

wxString IconSettingDialog::GetFolderPath() const { return folderPath_; }

// Bits 0x100 and 0x200 tick their boxes; a clear bit leaves its box as it stands. GetFolderExtra
// builds the same two bits, so both boxes ticked read back as 0x300.
void IconSettingDialog::SetFolderExtra(std::uint32_t flags) {
  if (flags & 0x100) folderIcon_->SetValue(true);
  if (flags & 0x200) folderExtension_->SetValue(true);
}

std::uint32_t IconSettingDialog::GetFolderExtra() const {
  return (folderIcon_->GetValue() ? 0x100u : 0u) | (folderExtension_->GetValue() ? 0x200u : 0u);
}

// Types 1 to 5 select a radio button by position, so 3 picks kinds[2], the folder. Zero unticks
// the action and keeps the radio choice; a value outside 0 to 5 ticks the action without choosing
// a kind. The controls are not enabled or disabled until CheckOption runs.
void IconSettingDialog::SetActionType(std::int32_t type) {
  actionPanel_->CheckBoxAction->SetValue(type != 0);
  wxRadioButton* kinds[] = {actionPanel_->RadioButtonProgram, actionPanel_->RadioButtonFile,
                            actionPanel_->RadioButtonFolder, actionPanel_->RadioButtonURL,
                            actionPanel_->RadioButtonCommand};
  if (type >= 1 && type <= 5) kinds[type - 1]->SetValue(true);
}

// The panel hands out type and command together; the command is dropped here. Type starts at 0, so
// that is the answer if the panel leaves it untouched.
std::int32_t IconSettingDialog::GetActionType() const {
  std::int32_t type = 0;
  wxString command;
  actionPanel_->GetValue(type, command);
  return type;
}

void IconSettingDialog::SetActionCommand(const wxString& command) { actionPanel_->TextCtrlCommand->ChangeValue(command); }

// Unticking the action hides the command from the caller without erasing it from the field, so
// ticking it again brings the text back.
wxString IconSettingDialog::GetActionCommand() const {
  return actionPanel_->CheckBoxAction->GetValue() ? actionPanel_->TextCtrlCommand->GetValue() : wxString();
}

void IconSettingDialog::SetActionExtra(std::uint32_t flags) {
  if (flags & 1) actionPanel_->CheckBoxConfirm->SetValue(true);
  if (flags & 2) actionPanel_->CheckBoxKeep->SetValue(true);
}

// Bit 1 is the confirm box and bit 2 the keep box, so both ticked give 3. They are read whether or
// not the action box is ticked.
std::uint32_t IconSettingDialog::GetActionExtra() const {
  return (actionPanel_->CheckBoxConfirm->GetValue() ? 1u : 0u) | (actionPanel_->CheckBoxKeep->GetValue() ? 2u : 0u);
}

// Values other than 1 and 2 change nothing, which also means that 0 does not untick the panel box.
// The conditional picks the radio button to select: 1 is the description, 2 the extension.
void IconSettingDialog::SetPanelType(std::int32_t type) {
  if (type != 1 && type != 2) return;
  (type == 1 ? infoPanel_->RadioButtonDescrip : infoPanel_->RadioButtonExtension)->SetValue(true);
  infoPanel_->CheckBoxPanel->SetValue(true);
}

// The panel box outranks the radio buttons: unticked, the answer is 0 whichever of them is
// selected.
std::int32_t IconSettingDialog::GetPanelType() const {
  if (!infoPanel_->CheckBoxPanel->GetValue()) return 0;
  if (infoPanel_->RadioButtonDescrip->GetValue()) return 1;
  return infoPanel_->RadioButtonExtension->GetValue() ? 2 : 0;
}

void IconSettingDialog::SetPanelText(const wxString& text) { infoPanel_->TextCtrlDescrip->ChangeValue(text); }

wxString IconSettingDialog::GetPanelText() const {
  return infoPanel_->CheckBoxPanel->GetValue() ? infoPanel_->TextCtrlDescrip->GetValue() : wxString();
}

// The tick follows the path, so an empty path switches the image off. GetPanelImage looks at this
// tick alone and not at the panel box.
void IconSettingDialog::SetPanelImage(const wxString& path) {
  infoPanel_->FilePickerCtrlImage->SetPath(path);
  infoPanel_->CheckBoxImage->SetValue(!path.empty());
}

wxString IconSettingDialog::GetPanelImage() const {
  return infoPanel_->CheckBoxImage->GetValue() ? infoPanel_->FilePickerCtrlImage->GetPath() : wxString();
}

// Call this after the setters. They change the tick boxes without raising events, so the controls
// depending on those ticks are enabled or disabled here, and the window is refitted afterwards.
void IconSettingDialog::CheckOption() {
  actionPanel_->EnableOption(actionPanel_->CheckBoxAction->GetValue());
  infoPanel_->EnableOption(infoPanel_->CheckBoxPanel->GetValue());
  FitPanels();
}

// Works from the inside out: the dialog's sizer measures the setting panel, so that panel needs
// its new minimum size first. Without this, swapping panels would leave the window at the size of
// the previous one.
void IconSettingDialog::FitPanels() {
  setting_->GetSizer()->Fit(setting_);
  setting_->GetSizer()->SetSizeHints(setting_);
  GetSizer()->Fit(this);
  GetSizer()->SetSizeHints(this);
}

// A picture that fails to load clears the preview, so the previous icon is not left standing for
// the new path.
void IconSettingDialog::DrawPreviewIcon(const wxString& path) {
  UI::Bitmap icon;
  const bool loaded = item::LoadIconBitmap(*config_, path, icon);
  // A new picture must not move or resize the preview.
  const wxRect place = preview_->GetRect();
  preview_->SetBitmap(loaded ? icon.ToWxBitmap() : wxBitmap());
  preview_->SetSize(place);
}

// Shows exactly one of the two option panels and enables the folder controls for a real folder
// alone. It does not resize anything: callers follow it with FitPanels or CheckOption.
void IconSettingDialog::SwitchOptionPanel(ICON_MENU::TYPE type) {
  virtual_->Enable(type != ICON_MENU::NONE);
  real_->Enable(type != ICON_MENU::NONE);
  EnableFolderOptions(type == ICON_MENU::REAL_FOLDER);
  actionPanel_->Show(type == ICON_MENU::NONE);
  infoPanel_->Show(type != ICON_MENU::NONE);
}

// The shop works on its own copy of the paths, so leaving it by anything but OK keeps paths_ and
// the preview as they were.
void IconSettingDialog::OnEditButtonClick(wxCommandEvent&) {
  IconShopDialog shop(this, *config_);
  shop.SetIconPath(paths_);
  if (shop.ShowModal() != wxID_OK) return;
  wxString chosen[3];
  shop.GetIconPath(chosen);
  SetIconPath(chosen);
}

void IconSettingDialog::OnFolderButtonClick(wxCommandEvent&) {
  wxString chosen;
  if (CurrentDialogPrompts().AskFolder(this, wxString(), chosen) != wxID_OK) return;
  SetFolderPath(chosen);
}

// Ticking the box again restores the folder kind whose radio button is still selected, with
// Virtual Folder as the fallback when Real Folder is not.
void IconSettingDialog::OnMenuCheckBoxClick(wxCommandEvent& event) {
  const ICON_MENU::TYPE kind = !event.IsChecked() ? ICON_MENU::NONE
                               : real_->GetValue() ? ICON_MENU::REAL_FOLDER
                                                   : ICON_MENU::VIRTUAL_FOLDER;
  SwitchOptionPanel(kind);
  FitPanels();
}

// The radio handlers run for the user's clicks, not for SetValue, which is why SwitchOptionPanel
// sets the folder controls itself. Both kinds share the information panel, so no refit is needed.
void IconSettingDialog::OnVirtualRadioButtonSelect(wxCommandEvent&) { EnableFolderOptions(false); }

void IconSettingDialog::OnRealRadioButtonSelect(wxCommandEvent&) { EnableFolderOptions(true); }

void IconSettingDialog::EnableFolderOptions(bool enable) {
  for (wxWindow* folderControl : std::initializer_list<wxWindow*>{folderIcon_, folderExtension_, folderButton_})
    folderControl->Enable(enable);
}

// A sub-menu skips the path check, because the action panel is hidden then and its contents do not
// matter. Otherwise the panel names the kind that lacks its path; a non-empty name keeps the
// dialog open with everything the user entered.
void IconSettingDialog::OnOk(wxCommandEvent&) {
  // An item that opens an empty path would only fail when clicked, with
  // nothing on the screen to say why.
  const wxString kind = subMenu_->GetValue() ? wxString() : actionPanel_->KindMissingItsPath();
  if (!kind.empty()) {
    const wxString text = wxString::Format(_("The path of \"%s\" is empty: choose one with \"...\"."), kind);
    if (UIManager* ui = UIManager::GetInstance())
      ui->ShowMessageBox(nullptr, text.wc_str(), _("Icon Settings").wc_str(), wxOK | wxICON_WARNING | wxSTAY_ON_TOP);
    return;
  }
  EndModal(wxID_OK);
}

void IconSettingDialog::OnCancel(wxCommandEvent&) { EndModal(wxID_CANCEL); }

}  // namespace Helvar
