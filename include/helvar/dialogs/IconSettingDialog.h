#pragma once
// The modal dialog that edits one launcher item: its name, its three state
// icons (through the icon shop), whether it is an action item or a virtual
// or real folder, the folder and its display flags, the action, and the
// information panel of a sub-menu. It only holds values: the host fills it
// with the setters, calls CheckOption, runs ShowModal and, on 5100, reads
// the getters. While it lives it is the process's modal window (when none
// was).
#include <cstdint>

#include <wx/dialog.h>

#include "helvar/ModalClaim.h"
#include "helvar/api/IconShopConfig.h"
#include "helvar/helvar_export.h"

class wxButton;
class wxCheckBox;
class wxPanel;
class wxRadioButton;
class wxStaticBitmap;
class wxTextCtrl;

namespace Helvar {

class ActionOptionPanel;
class InfoOptionPanel;

namespace ICON_MENU {
// The same numbers as an item's "type".
enum TYPE : std::int32_t { NONE = 0, VIRTUAL_FOLDER = 1, REAL_FOLDER = 2 };
}  // namespace ICON_MENU

class HELVAR_EXPORT IconSettingDialog : public wxDialog {
 public:
  // `config` is the caller's and must outlive the dialog.
  IconSettingDialog(wxWindow* parent, const IconShopConfig& config);
  ~IconSettingDialog() override;

  void SetIconName(const wxString& name);
  wxString GetIconName() const;
  // Normal, hover, press; setting redraws the preview from the normal path.
  void SetIconPath(const wxString (&paths)[3]);
  void GetIconPath(wxString (&paths)[3]) const;
  // Ticks "Sub-Menu" for 1 and 2 and selects their kind.
  void SetMenuType(ICON_MENU::TYPE type);
  ICON_MENU::TYPE GetMenuType() const;
  // A non-empty path also labels the folder button.
  void SetFolderPath(const wxString& path);
  wxString GetFolderPath() const;
  // 0x100 the files' own icons, 0x200 their extensions; clear bits leave the
  // boxes as they are.
  void SetFolderExtra(std::uint32_t flags);
  std::uint32_t GetFolderExtra() const;
  // 0 none, 1 program, 2 file, 3 folder, 4 URL, 5 command.
  void SetActionType(std::int32_t type);
  std::int32_t GetActionType() const;
  // Empty while "Action" is clear.
  void SetActionCommand(const wxString& command);
  wxString GetActionCommand() const;
  // 1 confirm, 2 keep the launcher open; clear bits leave the boxes.
  void SetActionExtra(std::uint32_t flags);
  std::uint32_t GetActionExtra() const;
  // 1 custom text, 2 extension (both tick "Info Panel"); others change nothing.
  void SetPanelType(std::int32_t type);
  std::int32_t GetPanelType() const;
  // Empty while "Info Panel" is clear.
  void SetPanelText(const wxString& text);
  wxString GetPanelText() const;
  // Ticks "Static Image" exactly when `path` is not empty; empty while it is clear.
  void SetPanelImage(const wxString& path);
  wxString GetPanelImage() const;
  // Enables both option panels as their boxes say; call after the setters.
  void CheckOption();

  static const long ID_STATICTEXT_TITLE;
  static const long ID_STATICLINE_TITLE;
  static const long ID_PANEL_SETTING;
  static const long ID_STATICBITMAP_ICON;
  static const long ID_BUTTON_EDIT;
  static const long ID_STATICTEXT_NAME;
  static const long ID_TEXTCTRL_NAME;
  static const long ID_CHECKBOX_MENU;
  static const long ID_STATICLINE_MENU;
  static const long ID_RADIOBUTTON_VIRTUAL;
  static const long ID_RADIOBUTTON_REAL;
  static const long ID_CHECKBOX_FOLDER_ICON;
  static const long ID_CHECKBOX_FOLDER_EXTENSION;
  static const long ID_BUTTON_FOLDER;
  static const long ID_PANEL_INFO_OPTION;
  static const long ID_ACTION_OPTION_PANEL;
  static const long ID_TOOLBAR_BOTTOM;
  static const long ID_TOOLBARITEM_OK;
  static const long ID_TOOLBARITEM_CANCEL;

 private:
  void OnEditButtonClick(wxCommandEvent& event);
  void OnFolderButtonClick(wxCommandEvent& event);
  void OnMenuCheckBoxClick(wxCommandEvent& event);
  void OnVirtualRadioButtonSelect(wxCommandEvent& event);
  void OnRealRadioButtonSelect(wxCommandEvent& event);
  void OnOk(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);

  void DrawPreviewIcon(const wxString& path);
  void SwitchOptionPanel(ICON_MENU::TYPE type);
  void EnableFolderOptions(bool enable);
  void FitPanels();

  const IconShopConfig* config_;
  wxString paths_[3];
  wxString folderPath_;
  // Owned by their parent windows.
  wxPanel* setting_;
  wxStaticBitmap* preview_;
  wxTextCtrl* name_;
  wxCheckBox* subMenu_;
  wxRadioButton* virtual_;
  wxRadioButton* real_;
  wxCheckBox* folderIcon_;
  wxCheckBox* folderExtension_;
  wxButton* folderButton_;
  InfoOptionPanel* infoPanel_;
  ActionOptionPanel* actionPanel_;
  ModalClaim claim_;

  wxDECLARE_EVENT_TABLE();
};

}  // namespace Helvar
